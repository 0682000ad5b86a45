/*
 * Checks and converts text that arrives in pieces, where a piece may end inside a character. The
 * bytes cut off are carried into the next call, so pieces must come in file order, each part with
 * a fresh PartScan or carry.
 */
#include "help/part.h"

#include "base/text.h"

#include <cstdint>
#include <cstring>

PartScan Part_Begin(bool bom) {
    PartScan part;
    part.bom = bom;
    return part;
}

void Part_HighLine(PartScan* part, const char* text, size_t length, bool ended) {
    part->high = true;
    // No later byte can make an invalid part valid again.
    if (!part->valid) return;
    if (part->carryLength == 0) {
        size_t whole = ended ? length : Text_SafeCut(text, length);
        if (!Text_IsValidUtf8(std::string_view(text, whole))) part->valid = false;
        part->carryLength = length - whole;
        std::memcpy(part->carry, text + whole, part->carryLength);
        return;
    }
    std::string joined(part->carry, part->carryLength);
    joined.append(text, length);
    size_t whole = ended ? joined.size() : Text_SafeCut(joined.data(), joined.size());
    if (!Text_IsValidUtf8(std::string_view(joined).substr(0, whole))) part->valid = false;
    part->carryLength = joined.size() - whole;
    std::memcpy(part->carry, joined.data() + whole, part->carryLength);
}

bool Part_IsUtf8(const PartScan& part) {
    if (part.bom) return true;
    // Bytes still carried mean the part stopped inside a character.
    return part.high && part.valid && part.carryLength == 0;
}

std::string Part_Convert(std::string* carry, std::string_view piece, bool ended, bool utf8) {
    if (!utf8) return Text_FromPart(piece, false);
    std::string joined = *carry;
    joined.append(piece);
    size_t whole = ended ? joined.size() : Text_SafeCut(joined.data(), joined.size());
    // The carry is taken before the resize below drops those bytes from `joined`.
    carry->assign(joined, whole, std::string::npos);
    joined.resize(whole);
    return Text_FromPart(joined, true);
}
