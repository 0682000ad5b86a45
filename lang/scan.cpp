/*
 * Splits a language file into pieces of at most 254 characters and sorts them by their first byte.
 * LangScan_Begin has to run first: it reads the whole file once to settle the mark and the
 * encoding, then rewinds. Later reads share the counters in LangScan but fill two separate
 * buffers, so a continuation can be added to the line before it. A LangLine points into its buffer
 * and holds until the next read into that one.
 */
#include "lang/scan.h"

#include "base/text.h"
#include "platform/platform.h"

#include <cstring>
#include <string>

namespace {

// A read takes at most 254 characters with the line end, and a joined line
// holds at most 254 characters.
constexpr int ReadSize = 255;
constexpr size_t PieceMax = ReadSize - 1;
constexpr size_t JoinMax = 254;

// Reads one piece into `buf`, cleared first so that a line end behind a NUL
// byte of the line is found as well, and removes its line end.
bool ReadPiece(LangScan* s, char* buf, LangLine* out) {
    std::memset(buf, 0, LangScan_LineSize);
    bool atStart = File_Tell(s->file) == 0;
    if (!File_ReadLine(s->file, buf, ReadSize)) return false;
    if (atStart && s->bom) std::memmove(buf, buf + Text_BomSize, LangScan_LineSize - Text_BomSize);
    int last = ReadSize - 2; // the last place a read fills
    while (last >= 0 && buf[last] == '\0') --last;
    bool ended = last >= 0 && buf[last] == '\n';
    if (ended) buf[last] = '\0';
    ++s->piece;
    // Goes by how the piece before ended: a line of 300 characters comes as pieces of 254 and 46
    // that share one number.
    if (s->lineEnded) ++s->line;
    out->text = buf;
    out->piece = s->piece;
    out->line = s->line;
    out->ended = ended;
    out->full = !ended && static_cast<size_t>(last + 1) >= PieceMax;
    out->stop = buf[0] == '\x05';
    s->lineEnded = !out->full;
    return true;
}

LangLineKind KindOf(char c) {
    if (c == '!') return LangLineKind::Mark;
    if (c >= '0' && c <= '9') return LangLineKind::Number;
    if (c == '"') return LangLineKind::Text;
    if (c == '\0' || c == ' ' || c == ':') return LangLineKind::Remark;
    return LangLineKind::Key;
}

bool CutPlus(char* text) {
    size_t n = std::strlen(text);
    if (n == 0) return false;
    size_t i = n - 1;
    while (i > 0 && (text[i] == ' ' || text[i] == '\t')) --i;
    if (text[i] != '+') return false;
    text[i] = '\0';
    return true;
}

} // namespace

void LangScan_Begin(LangScan* s, TextFile* file) {
    *s = LangScan{};
    s->file = file;
    // The pieces are put together again before the test, since a UTF-8 character may be split
    // between two of them.
    std::string all;
    File_Seek(file, 0);
    FileLine line{};
    while (File_ReadLineIn(file, ReadSize, &line)) {
        all.append(line.text, line.length);
        if (line.ended) all.push_back('\n');
    }
    s->bom = Text_HasBom(all);
    s->utf8 = Text_PartIsUtf8(all.data(), all.size(), s->bom);
    // ReadPiece knows the piece that carries the mark by position 0.
    File_Seek(file, 0);
}

bool LangScan_Next(LangScan* s, LangLine* out) {
    if (!ReadPiece(s, s->buf, out)) return false;
    char c = s->buf[0];
    if (!s->header) {
        s->header = c != '\0' && c != ' ';
        out->kind = s->header ? LangLineKind::Header : LangLineKind::Blank;
        return true;
    }
    out->kind = KindOf(c);
    return true;
}

bool LangScan_NextAddition(LangScan* s, LangLine* out) {
    if (!ReadPiece(s, s->addition, out)) return false;
    out->kind = KindOf(s->addition[0]);
    return true;
}

LangJoin LangScan_Join(LangScan* s, LangLine* line, LangLine* addition) {
    if (!CutPlus(line->text)) return LangJoin::Done;
    if (!LangScan_NextAddition(s, addition)) return LangJoin::PlusAtEnd;
    size_t have = std::strlen(line->text);
    size_t add = std::strlen(s->addition);
    // 200 and 54 characters fit, 200 and 55 do not; by then the '+' is cut and the next line
    // already read.
    if (have + add > JoinMax) return LangJoin::TooLong;
    std::memcpy(line->text + have, s->addition, add + 1);
    return LangJoin::Joined;
}
