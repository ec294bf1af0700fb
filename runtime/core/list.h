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

/// The links at the head of every element; the program's record follows.
struct ListElement {
    ListElement* next;      ///< null for the last element
    ListElement* previous;  ///< null for the first element
};

/// A list: its ends, its size and the place of its cursor.
struct ListHeader {
    ListElement* first;            ///< null when empty
    ListElement* last;             ///< null when empty
    int32_t elementSize;           ///< data size plus the two links
    int32_t count;                 ///< elements in the list
    int32_t position;              ///< 1-based place of the current element; 0 when none
    const intptr_t* stringLayout;  ///< the string fields freed with an element, or null
};

/// What a program holds a list by: the list and its cursor.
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
/// Frees the list and its elements; the variable holds no list afterwards.
void DestroyList(ListVariable* list);
/// Frees every element; the list stays, empty, with its cursor before the start.
void EmptyList(ListVariable* list);
/// A new zeroed element after the current one (at the front when there is
/// none); it becomes current. Null when no memory can be had (nothing changes).
ListElement* InsertAfterCurrent(ListVariable* list);
/// Puts the cursor before the first element, so that AdvanceElement gives it.
void RewindList(ListVariable* list);
/// Moves the cursor one step; null at the end (the cursor stays on the last).
ListElement* AdvanceElement(ListVariable* list);
/// Makes the element at the 0-based index current and returns it; for an
/// index past the end the last element, null for an empty list or a negative
/// index (the cursor then stands before the first).
ListElement* GoToElement(ListVariable* list, int32_t index);
/// Frees the current element; the cursor goes to its predecessor, or before
/// the first element when it was the first.
void RemoveElement(ListVariable* list);
/// 0-based index of the current element, -1 when there is none.
int32_t CurrentIndex(const ListVariable* list);
