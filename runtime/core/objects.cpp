// objects: numbered object tables and node lists.
#include "runtime/core/objects.h"

#include <cstring>  // memset

#include "platform/system/system.h"  // HeapAllocate, HeapReallocate, HeapFree
#include "runtime/core/lifecycle.h"  // ProgramHeap, ListHeap

namespace {

struct Node {
    Node* next;      // toward older nodes
    Node* previous;  // toward newer nodes
};
// Ties the link size to kNodeLinks, which callers add to a record size when they size nodes.
static_assert(sizeof(Node) == kNodeLinks);

// A table's array stays below this; a number beyond it names no object.
constexpr size_t kMaxTableBytes = size_t{256} << 20;

// A payload sits directly after its node's two links.
Node* NodeOf(void* payload) {
    return static_cast<Node*>(payload) - 1;
}

// The node list's head is the newest node's payload, or null.
Node* HeadNode(void* head) {
    return head ? NodeOf(head) : nullptr;
}

// Follows next links to the tail, which is the oldest node; this costs one step per node.
Node* OldestNode(void* head) {
    Node* node = HeadNode(head);
    while (node && node->next) node = node->next;
    return node;
}

// A number counts as an auto-number only when it equals a payload address in the table's node
// list. Any other value is rejected before it could be used as a pointer.
bool IsLiveAutoNumber(const ObjectTable* table, intptr_t number) {
    for (Node* node = HeadNode(table->autoObjects); node; node = node->next)
        if (reinterpret_cast<intptr_t>(node + 1) == number) return true;
    return false;
}

bool Grow(ObjectTable* table, intptr_t number) {
    // Guards against overflow of number + growStep.
    if (number > INTPTR_MAX - table->growStep) return false;
    // Grows past the requested number by growStep: number 40 with growStep 16 gives capacity 56.
    intptr_t capacity = number + table->growStep;
    // Caps the array at 256 MiB. A 64-byte record allows at most 4,194,304 records.
    if (static_cast<size_t>(capacity) > kMaxTableBytes / table->recordSize) return false;
    void* records = platform::HeapReallocate(ProgramHeap, table->records,
                                             static_cast<size_t>(capacity) * table->recordSize);
    if (!records) return false;
    table->records = static_cast<unsigned char*>(records);  // the new part comes zeroed
    table->capacity = capacity;
    return true;
}

}  // namespace

ObjectTable* CreateObjectTable(size_t recordSize, intptr_t initialCapacity,
                               ReleaseObjectFn release) {
    // IsLiveRecord reads a whole uintptr_t from each record, so smaller records are refused.
    if (recordSize < sizeof(uintptr_t) || initialCapacity <= 0) return nullptr;
    auto* table =
        static_cast<ObjectTable*>(platform::HeapAllocate(ProgramHeap, sizeof(ObjectTable)));
    if (!table) return nullptr;
    table->recordSize = recordSize;
    // initialCapacity also becomes the growth step used by Grow.
    table->growStep = initialCapacity;
    table->releaseObject = release;
    if (static_cast<size_t>(initialCapacity) > kMaxTableBytes / recordSize) {
        platform::HeapFree(ProgramHeap, table);
        return nullptr;
    }
    table->records = static_cast<unsigned char*>(
        platform::HeapAllocate(ProgramHeap, static_cast<size_t>(initialCapacity) * recordSize));
    if (!table->records) {
        platform::HeapFree(ProgramHeap, table);
        return nullptr;
    }
    table->capacity = initialCapacity;
    return table;
}

void* AllocateObject(ObjectTable* table, intptr_t number) {
    if (!table) return nullptr;
    // An auto-numbered record is a ListHeap node. Its payload address, returned here, is its
    // number.
    if (number == AutoNumber) return AddNode(&table->autoObjects, kNodeLinks + table->recordSize);
    if (number < 0) return nullptr;
    if (number >= table->capacity && !Grow(table, number)) return nullptr;
    // Called for every explicit number, live or not; the callback is the one that tells an empty
    // number apart.
    if (table->releaseObject) table->releaseObject(number);
    // The callback may have grown the table: take the record's address afresh.
    unsigned char* record = RecordAtIndex(table, number);
    std::memset(record, 0, table->recordSize);
    return record;
}

void* FindAutoNumberedObject(ObjectTable* table, intptr_t number) {
    // Checks list membership before the number is turned into a pointer.
    if (!table || !IsLiveAutoNumber(table, number)) return nullptr;
    auto* record = reinterpret_cast<unsigned char*>(number);
    return IsLiveRecord(record) ? record : nullptr;
}

void FreeObject(ObjectTable* table, intptr_t number) {
    if (!table) return;
    if (IsObjectIndex(table, number)) {
        // A numbered record is only zeroed; the array never shrinks.
        std::memset(RecordAtIndex(table, number), 0, table->recordSize);
    } else if (IsLiveAutoNumber(table, number)) {
        void* payload = reinterpret_cast<void*>(number);
        // An enumeration about to return this node moves on to the newer one, so NextObject stays
        // valid.
        if (table->enumNode == NodeOf(payload)) table->enumNode = NodeOf(payload)->previous;
        RemoveNode(&table->autoObjects, payload);
    }
}

void ResetObjectEnumeration(ObjectTable* table) {
    if (!table) return;
    table->enumIndex = 0;
    // The auto-numbered pass begins at the oldest node and moves toward newer ones through
    // previous links.
    table->enumNode = OldestNode(table->autoObjects);
}

void* NextObject(ObjectTable* table, intptr_t* number) {
    if (!table) return nullptr;
    while (table->enumIndex < table->capacity) {
        // The index moves past the record before it is returned, so the caller may free that
        // object.
        intptr_t index = table->enumIndex++;
        unsigned char* record = RecordAtIndex(table, index);
        if (IsLiveRecord(record)) {
            if (number) *number = index;
            return record;
        }
    }
    if (auto* node = static_cast<Node*>(table->enumNode)) {
        // Advanced before returning, for the same reason as the index.
        table->enumNode = node->previous;
        void* payload = node + 1;
        if (number) *number = reinterpret_cast<intptr_t>(payload);
        return payload;
    }
    return nullptr;
}

void ForEachObject(ObjectTable* table, ObjectVisitor visitor, void* user) {
    if (!table || !visitor) return;
    for (intptr_t index = 0; index < table->capacity; ++index) {
        unsigned char* record = RecordAtIndex(table, index);
        // A zero from the visitor ends the whole walk, including the auto-numbered part.
        if (IsLiveRecord(record) && !visitor(index, record, user)) return;
    }
    for (Node* node = OldestNode(table->autoObjects); node;) {
        Node* newer = node->previous;  // the visitor may free this one
        void* payload = node + 1;
        if (!visitor(reinterpret_cast<intptr_t>(payload), payload, user)) return;
        node = newer;
    }
}

void* AddNode(void** head, size_t nodeSize) {
    if (nodeSize < kNodeLinks) return nullptr;
    // Nodes come from the ListHeap, so they end when EndProgram destroys that heap.
    auto* node = static_cast<Node*>(platform::HeapAllocate(ListHeap, nodeSize));
    if (!node) return nullptr;
    Node* first = HeadNode(*head);
    // The new node becomes the head. Its previous link stays null from the zero fill.
    node->next = first;
    if (first) first->previous = node;
    *head = node + 1;
    return node + 1;
}

void RemoveNode(void** head, void* payload) {
    if (!payload) return;
    Node* node = NodeOf(payload);
    if (node->previous)
        node->previous->next = node->next;
    else
        *head = node->next ? node->next + 1 : nullptr;
    if (node->next) node->next->previous = node->previous;
    platform::HeapFree(ListHeap, node);
}

void* OlderNode(void* payload) {
    Node* next = NodeOf(payload)->next;
    return next ? next + 1 : nullptr;
}

void* NewerNode(void* payload) {
    Node* previous = NodeOf(payload)->previous;
    return previous ? previous + 1 : nullptr;
}
