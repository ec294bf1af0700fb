/// \file
/// list: doubly linked lists of fixed-size records with a built-in cursor.
///
/// A program holds a list through a ListVariable. Every operation works on the
/// current element or moves it; the exact effect of each on the cursor and on
/// the position counter is what loops that insert and remove while they walk
/// rely on. Elements are zero-filled blocks of the ProgramHeap. Depends on:
/// lifecycle (ProgramHeap), text (FreeStructureStrings).
#pragma once

#include <cstdint>

struct ListElement {
    ListElement* next;      ///< null for the last element
    ListElement* previous;  ///< null for the first element
    /// the program's record follows
};

struct ListHeader {
    ListElement* first;
    ListElement* last;
    int32_t elementSize;  ///< data size plus the two links
    int32_t count;
    int32_t position;  ///< 1-based place of the current element; 0 when none
    const intptr_t* stringLayout;
};

struct ListVariable {
    ListHeader* header;    ///< null while the list does not exist
    ListElement* current;  ///< null: the cursor stands before the first element
};

/// The record that follows an element's links.
template <typename T>
T* ElementData(ListElement* element) {
    return reinterpret_cast<T*>(element + 1);
}

/// Destroys any list the variable holds and makes an empty one.
void CreateList(ListVariable* list, int32_t dataSize, const intptr_t* stringLayout);
void DestroyList(ListVariable* list);
void EmptyList(ListVariable* list);
/// A new zeroed element after the current one (at the front when there is
/// none); it becomes current. Null when no memory can be had (nothing changes).
ListElement* InsertAfterCurrent(ListVariable* list);
void RewindList(ListVariable* list);
/// Moves the cursor one step; null at the end (the cursor stays on the last).
ListElement* AdvanceElement(ListVariable* list);
ListElement* GoToElement(ListVariable* list, int32_t index);
/// Frees the current element; the cursor goes to its predecessor, or before
/// the first element when it was the first.
void RemoveElement(ListVariable* list);
/// 0-based index of the current element, -1 when there is none.
int32_t CurrentIndex(const ListVariable* list);
