// The message box: every error and notice goes through Msg_Show, to the console
// before the screen is up and into a framed box that waits for a key afterwards.
//
// Texts come from a language file anyone can edit, so they are never handed to
// printf. Msg_Format renders them with the arguments' own types; a conversion
// that does not match its argument (or has none) is shown literally.
#pragma once

#include <cstdint>
#include <string>

struct MsgArg {
    enum Kind : uint8_t { Int, UInt, Long, ULong, Char, Str } kind;
    long long i;
    const char* s;
};

inline MsgArg Msg_Arg(int v) { return {MsgArg::Int, v, nullptr}; }
inline MsgArg Msg_Arg(unsigned v) { return {MsgArg::UInt, static_cast<long long>(v), nullptr}; }
inline MsgArg Msg_Arg(long v) { return {MsgArg::Long, v, nullptr}; }
inline MsgArg Msg_Arg(long long v) { return {MsgArg::Long, v, nullptr}; }
inline MsgArg Msg_Arg(unsigned long v) {
    return {MsgArg::ULong, static_cast<long long>(v), nullptr};
}
inline MsgArg Msg_Arg(short v) { return {MsgArg::Int, v, nullptr}; }
inline MsgArg Msg_Arg(unsigned short v) { return {MsgArg::UInt, v, nullptr}; }
inline MsgArg Msg_Arg(char v) { return {MsgArg::Char, static_cast<unsigned char>(v), nullptr}; }
inline MsgArg Msg_Arg(const char* v) { return {MsgArg::Str, 0, v}; }

// The formatted text, cut to 255 characters as the 256-byte buffer holds.
std::string Msg_Format(const char* format, const MsgArg* args, int count);

// 0, or -1 when the box was closed with Esc, so a caller showing a run of
// warnings can let the user skip the rest; on the console always 0.
int Msg_ShowArgs(const char* format, const MsgArg* args, int count);

template <class... A> int Msg_Show(const char* format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return Msg_ShowArgs(format, nullptr, 0);
    } else {
        const MsgArg list[] = {Msg_Arg(args)...};
        return Msg_ShowArgs(format, list, static_cast<int>(sizeof...(A)));
    }
}
