/*
 * Slides the newest old bytes to the front and puts the chunk behind them, so the kept text starts
 * at offset 0.
 */
#include "ground/text_tail.h"

#include <cstring>

void KeepTextTail(char* text, size_t* length, size_t capacity, const char* chunk,
                  size_t chunkLength) {
    if (capacity < 2)
        return;
    const size_t room = capacity - 1;
    if (chunkLength >= room) {
        std::memcpy(text, chunk + (chunkLength - room), room);
        *length = room;
    } else {
        // With capacity 8, 5 bytes held and 4 arriving, room is 7: 3 old bytes stay, taken from
        // offset 2.
        size_t keep = *length + chunkLength > room ? room - chunkLength : *length;
        std::memmove(text, text + (*length - keep), keep);
        std::memcpy(text + keep, chunk, chunkLength);
        *length = keep + chunkLength;
    }
    text[*length] = '\0';
}
