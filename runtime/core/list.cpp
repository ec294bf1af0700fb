// list: doubly linked lists with a cursor.
#include "runtime/core/list.h"

#include "platform/system/system.h"  // HeapAllocate, HeapFree
#include "runtime/core/lifecycle.h"  // ProgramHeap
#include "runtime/core/text.h"       // FreeStructureStrings

void CreateList(ListVariable* list, int32_t dataSize, const intptr_t* stringLayout) {
    // Any list the variable already holds is freed first. If the header allocation then fails, the
    // variable holds no list.
    DestroyList(list);
    auto* header =
        static_cast<ListHeader*>(platform::HeapAllocate(ProgramHeap, sizeof(ListHeader)));
    if (!header) return;
    // first, last, count and position are not set here: they start at zero only from the heap's
    // zero fill.
    header->elementSize = dataSize + static_cast<int32_t>(sizeof(ListElement));
    header->stringLayout = stringLayout;
    list->header = header;
}

void DestroyList(ListVariable* list) {
    if (!list->header) return;
    EmptyList(list);
    platform::HeapFree(ProgramHeap, list->header);
    list->header = nullptr;
    list->current = nullptr;
}

void EmptyList(ListVariable* list) {
    // Removing the first element puts the cursor back before the start. Each AdvanceElement then
    // gives the new first element, until the list is empty.
    RewindList(list);
    while (AdvanceElement(list)) RemoveElement(list);
}

ListElement* InsertAfterCurrent(ListVariable* list) {
    ListHeader* header = list->header;
    if (!header) return nullptr;
    auto* element = static_cast<ListElement*>(
        platform::HeapAllocate(ProgramHeap, static_cast<size_t>(header->elementSize)));
    if (!element) return nullptr;
    ++header->count;
    // The new element sits one place after the cursor. From before the start (position 0) it
    // becomes position 1; after position 3 it becomes 4.
    ++header->position;
    ListElement* current = list->current;
    if (!current) {
        element->next = header->first;
        if (header->first) header->first->previous = element;
    } else {
        element->previous = current;
        element->next = current->next;
        if (current->next) current->next->previous = element;
        current->next = element;
    }
    list->current = element;
    if (!element->previous) header->first = element;
    if (!element->next) header->last = element;
    return element;
}

void RewindList(ListVariable* list) {
    list->current = nullptr;
    if (list->header) list->header->position = 0;
}

ListElement* AdvanceElement(ListVariable* list) {
    ListHeader* header = list->header;
    if (!header) return nullptr;
    if (list->current) {
        // At the end the cursor stays on the last element, so a later insert still appends.
        if (!list->current->next) return nullptr;
        list->current = list->current->next;
        ++header->position;
        return list->current;
    }
    list->current = header->first;
    if (!list->current) return nullptr;
    header->position = 1;
    return list->current;
}

ListElement* GoToElement(ListVariable* list, int32_t index) {
    RewindList(list);
    // Advances index + 1 times from before the start: index 2 lands on the third element. A
    // negative index does not advance at all.
    for (int32_t step = 0; step <= index; ++step)
        if (!AdvanceElement(list)) break;
    return list->current;
}

void RemoveElement(ListVariable* list) {
    ListHeader* header = list->header;
    ListElement* element = list->current;
    if (!header || !element) return;
    --header->count;
    // Matches the cursor's move to the predecessor. When the first element goes, position drops to
    // 0, meaning before the start.
    --header->position;
    ListElement* previous = element->previous;
    ListElement* next = element->next;
    if (!previous && !next) {
        header->first = header->last = nullptr;
        list->current = nullptr;
    } else if (!previous) {
        header->first = next;
        next->previous = nullptr;
        list->current = nullptr;
    } else if (!next) {
        header->last = previous;
        previous->next = nullptr;
        list->current = previous;
    } else {
        previous->next = next;
        next->previous = previous;
        list->current = previous;
    }
    // The program's record follows the links, so its string fields are freed from element + 1.
    if (header->stringLayout) FreeStructureStrings(element + 1, header->stringLayout);
    platform::HeapFree(ProgramHeap, element);
}

int32_t CurrentIndex(const ListVariable* list) {
    if (!list->header || !list->current) return -1;
    return list->header->position - 1;
}
