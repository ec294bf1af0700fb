/// \file
/// objects: numbered object tables and node lists.
///
/// Each library that hands objects to the program keeps them in one
/// ObjectTable. Numbers 0 to capacity - 1 index a growable array of records;
/// AutoNumber asks for a record in a node list, whose address is its number.
/// A record is live while its first field is nonzero. Depends on: lifecycle
/// (ProgramHeap for tables, ListHeap for nodes).
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // intptr_t
#include <cstring>  // memcpy

/// The object number that asks for a new object: the operation that creates
/// it returns its number (its record's address), which names it from then on.
constexpr intptr_t AutoNumber = -1;

/// Releases whatever object holds the number; nothing when none does.
using ReleaseObjectFn = void (*)(intptr_t number);
/// Called per live object; returning 0 stops the walk.
using ObjectVisitor = int (*)(intptr_t number, void* record, void* user);

/// A library's objects: records by number, and auto-numbered records.
struct ObjectTable {
    size_t recordSize;              ///< bytes of a record
    intptr_t growStep;              ///< records added beyond a requested number on growth
    intptr_t capacity;              ///< numbers 0 to capacity - 1 index `records`
    void* autoObjects;              ///< node list of auto-numbered records (its head: the newest)
    ReleaseObjectFn releaseObject;  ///< releases a number's object, for its replacement
    intptr_t enumIndex;             ///< the enumeration's next index
    void* enumNode;                 ///< the enumeration's next auto-numbered record
    unsigned char* records;         ///< capacity records of recordSize bytes
};

/// Null when out of memory.
ObjectTable* CreateObjectTable(size_t recordSize, intptr_t initialCapacity,
                               ReleaseObjectFn release);
/// The zero-filled record for `number`, releasing the object that held it
/// first. Null for a negative number other than AutoNumber, or when no memory
/// can be had.
void* AllocateObject(ObjectTable* table, intptr_t number);
/// Whether the number indexes the table's array (rather than naming an
/// auto-numbered record).
inline bool IsObjectIndex(const ObjectTable* table, intptr_t number) {
    // One compare: a negative number is far above any capacity as unsigned.
    return static_cast<uintptr_t>(number) < static_cast<uintptr_t>(table->capacity);
}

/// The record at an index of the table (below its capacity), live or not.
inline unsigned char* RecordAtIndex(const ObjectTable* table, intptr_t index) {
    return table->records + static_cast<size_t>(index) * table->recordSize;
}

/// The first field of every record is a handle that is nonzero while live.
inline bool IsLiveRecord(const unsigned char* record) {
    uintptr_t first;
    std::memcpy(&first, record, sizeof first);
    return first != 0;
}

/// The record AllocateObject handed out for `number`, live or not yet (its
/// first field may still be zero). For an index it is taken afresh, since the
/// table may have grown and moved since; an auto-number is its record's
/// address.
inline void* AllocatedRecord(const ObjectTable* table, intptr_t number) {
    if (IsObjectIndex(table, number)) return RecordAtIndex(table, number);
    return reinterpret_cast<void*>(number);
}

/// FindObject for a number that is no index of the table.
void* FindAutoNumberedObject(ObjectTable* table, intptr_t number);

/// The live record of `number`, or null: a number that is neither an index of
/// the table nor a live auto-number names no object. Inline: sprites are
/// looked up several times a frame each.
inline void* FindObject(ObjectTable* table, intptr_t number) {
    if (!table) return nullptr;
    if (!IsObjectIndex(table, number)) return FindAutoNumberedObject(table, number);
    unsigned char* record = RecordAtIndex(table, number);
    return IsLiveRecord(record) ? record : nullptr;
}
/// Empties the number's record (an auto-numbered one is freed); the object's
/// own resources are the caller's to release. Nothing for an unknown number.
void FreeObject(ObjectTable* table, intptr_t number);

/// Numbered objects in increasing order, then auto-numbered ones from the
/// oldest. The cursor moves before a record is returned, so the caller may
/// free that object before asking for the next.
void ResetObjectEnumeration(ObjectTable* table);
/// The next live record of the enumeration, its number in `*number`; null
/// after the last.
void* NextObject(ObjectTable* table, intptr_t* number);
/// Visits every live object in the same order with its own cursor.
void ForEachObject(ObjectTable* table, ObjectVisitor visitor, void* user);

/// Node lists: a list is its head, the payload of its newest node (null when
/// empty). A node is a zero-filled ListHeap block of `nodeSize` bytes that
/// starts with two links; the payload follows.
void* AddNode(void** head, size_t nodeSize);
/// Unlinks and frees the node of this payload from the list at `head`.
void RemoveNode(void** head, void* payload);
/// The payload of the node after this one (older), or null.
void* OlderNode(void* payload);
/// The payload of the node before this one (newer), or null.
void* NewerNode(void* payload);

/// Bytes of a node taken by its two links.
constexpr size_t kNodeLinks = 2 * sizeof(void*);
