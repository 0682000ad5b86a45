// A printf-style formatter over typed arguments. The format texts come from a
// language file that any user can edit, so a conversion is carried out only
// when its argument has a matching type; anything else is shown as written.
#include "ui/msg.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t MaxOut = 255; // characters: the 256-byte message buffer, less its NUL
// A character takes at most four bytes, so this bounds text of any encoding.
constexpr size_t MaxBytes = 4 * MaxOut;
constexpr int MaxNumber = 1 << 30;

// Output that stops at MaxOut characters (a byte that continues a UTF-8
// sequence is no new one, so a character is never cut), or at a NUL (which
// would end the text in a C buffer).
struct Out {
    std::string text;
    size_t characters = 0;
    bool ended = false;

    bool Full() const { return ended; }
    void Put(char c) {
        if (Full()) return;
        bool continues = (static_cast<unsigned char>(c) & 0xC0) == 0x80 && !text.empty();
        if (c == '\0' || text.size() >= MaxBytes || (!continues && characters >= MaxOut)) {
            ended = true;
            return;
        }
        if (!continues) ++characters;
        text.push_back(c);
    }
    void Put(const char* s, size_t n) {
        for (size_t i = 0; i < n && !Full(); ++i) Put(s[i]);
    }
    void Repeat(char c, long long n) {
        for (long long i = 0; i < n && !Full(); ++i) Put(c);
    }
};

struct Conversion {
    bool left = false;
    bool zero = false;
    bool space = false;
    bool plus = false;
    bool alt = false;
    int width = 0;
    int precision = -1; // -1: none given
    bool isLong = false;
    char conv = '\0';
};

// Reads digits, saturating so that a huge width cannot overflow.
int ReadNumber(const char*& p) {
    int n = 0;
    while (*p >= '0' && *p <= '9') {
        n = n >= MaxNumber / 10 ? MaxNumber : n * 10 + (*p - '0');
        ++p;
    }
    return n;
}

void ReadFlags(const char*& p, Conversion& s) {
    for (;; ++p) {
        switch (*p) {
        case '-': s.left = true; break;
        case '0': s.zero = true; break;
        case ' ': s.space = true; break;
        case '+': s.plus = true; break;
        case '#': s.alt = true; break;
        default: return;
        }
    }
}

// Parses the conversion after '%'; p ends past the conversion character (or at
// the NUL when the text ends inside it).
Conversion ReadConversion(const char*& p) {
    Conversion s;
    ReadFlags(p, s);
    s.width = ReadNumber(p);
    if (*p == '.') {
        ++p;
        s.precision = ReadNumber(p);
    }
    if (*p == 'l') {
        s.isLong = true;
        ++p;
    }
    if (*p != '\0') s.conv = *p++;
    return s;
}

bool IsKnownConversion(const Conversion& s) {
    if (s.conv == '\0') return false;
    if (s.isLong) return std::strchr("diuxXn", s.conv) != nullptr;
    return std::strchr("diuxXcsn", s.conv) != nullptr;
}

bool Accepts(const Conversion& s, MsgArg::Kind k) {
    using K = MsgArg::Kind;
    switch (s.conv) {
    case 'd':
    case 'i': return s.isLong ? (k == K::Long || k == K::Int) : k == K::Int;
    case 'c': return k == K::Int || k == K::Char;
    case 's': return k == K::Str;
    case 'u':
    case 'x':
    case 'X':
        if (s.isLong) return k == K::ULong || k == K::UInt || k == K::Int;
        return k == K::Int || k == K::UInt;
    default: return false;
    }
}

void Pad(Out& out, const Conversion& s, size_t len, bool before) {
    if (s.left != before && static_cast<long long>(len) < s.width)
        out.Repeat(' ', s.width - static_cast<long long>(len));
}

void PutString(Out& out, const Conversion& s, const char* str) {
    if (str == nullptr) str = "(null)";
    size_t len = std::strlen(str);
    if (s.precision >= 0 && static_cast<size_t>(s.precision) < len)
        len = static_cast<size_t>(s.precision);
    Pad(out, s, len, true);
    out.Put(str, len);
    Pad(out, s, len, false);
}

void PutChar(Out& out, const Conversion& s, char c) {
    Pad(out, s, 1, true);
    out.Put(c);
    Pad(out, s, 1, false);
}

std::string Digits(unsigned long long v, int base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string d;
    do {
        d.insert(d.begin(), set[v % static_cast<unsigned>(base)]);
        v /= static_cast<unsigned>(base);
    } while (v != 0);
    return d;
}

// An integer as printf lays it out: sign or 0x prefix, zeros to the precision
// (or to the width with the '0' flag), blanks to the width.
void PutInteger(Out& out, const Conversion& s, unsigned long long magnitude, bool negative) {
    bool hex = s.conv == 'x' || s.conv == 'X';
    bool isSigned = s.conv == 'd' || s.conv == 'i';
    std::string digits =
        s.precision == 0 && magnitude == 0 ? "" : Digits(magnitude, hex ? 16 : 10, s.conv == 'X');
    std::string_view prefix;
    if (negative)
        prefix = "-";
    else if (isSigned && s.plus)
        prefix = "+";
    else if (isSigned && s.space)
        prefix = " ";
    if (hex && s.alt && magnitude != 0) prefix = s.conv == 'X' ? "0X" : "0x";
    long long zeros = 0;
    if (s.precision > static_cast<int>(digits.size()))
        zeros = s.precision - static_cast<long long>(digits.size());
    long long body = static_cast<long long>(prefix.size() + digits.size()) + zeros;
    if (s.zero && !s.left && s.precision < 0 && body < s.width) zeros += s.width - body;
    body = static_cast<long long>(prefix.size() + digits.size()) + zeros;
    long long blanks = body < s.width ? s.width - body : 0;
    if (!s.left) out.Repeat(' ', blanks);
    out.Put(prefix.data(), prefix.size());
    out.Repeat('0', zeros);
    out.Put(digits.data(), digits.size());
    if (s.left) out.Repeat(' ', blanks);
}

void PutNumber(Out& out, const Conversion& s, const MsgArg& a) {
    if (s.conv == 'd' || s.conv == 'i') {
        long long v = s.isLong ? static_cast<long>(a.i) : static_cast<int>(a.i);
        unsigned long long m =
            v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        PutInteger(out, s, m, v < 0);
        return;
    }
    unsigned long long u = s.isLong ? static_cast<unsigned long>(a.i) : static_cast<unsigned>(a.i);
    PutInteger(out, s, u, false);
}

void PutConversion(Out& out, const Conversion& s, const MsgArg& a) {
    if (s.conv == 's')
        PutString(out, s, a.s);
    else if (s.conv == 'c')
        PutChar(out, s, static_cast<char>(static_cast<unsigned char>(a.i)));
    else
        PutNumber(out, s, a);
}

} // namespace

std::string Msg_Format(const char* format, const MsgArg* args, int count) {
    Out out;
    if (format == nullptr) return out.text;
    int next = 0;
    const char* p = format;
    while (*p != '\0' && !out.Full()) {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        if (p[1] == '%') {
            out.Put('%');
            p += 2;
            continue;
        }
        const char* start = p++;
        Conversion s = ReadConversion(p);
        // A known conversion takes its argument even when it is not carried out,
        // so the ones after it still meet the arguments meant for them.
        bool known = IsKnownConversion(s);
        bool have = known && args != nullptr && next < count;
        if (have && Accepts(s, args[next].kind))
            PutConversion(out, s, args[next]);
        else
            out.Put(start, static_cast<size_t>(p - start));
        if (have) ++next;
    }
    return out.text;
}
