// The numeric token ids every parser switches on, and the keyword list that
// gives the keywords theirs.
#pragma once

#include <string_view>

namespace zu32 {

enum TokenId : int {
  kTokInvalid = 0,
  kTokIdentifier = 1,
  kTokLeftBracket = 2,
  kTokLeftParen = 3,
  kTokTilde = 4,
  kTokNot = 5,
  kTokMod = 6,
  kTokSlash = 7,
  kTokStar = 8,
  kTokMinus = 9,
  kTokPlus = 10,
  kTokShr = 11,
  kTokShl = 12,
  kTokGreater = 13,
  kTokGreaterEqual = 14,
  kTokLessEqual = 15,
  kTokLess = 16,
  kTokNotEqual = 17,
  kTokEqualEqual = 18,
  kTokAmpersand = 19,
  kTokCaret = 20,
  kTokBar = 21,
  kTokIn = 22,
  kTokAnd = 23,
  kTokOr = 24,
  kTokEquals = 25,
  kTokComma = 26,
  kTokBy = 28,
  kTokDo,
  kTokIf,
  kTokAbs,
  kTokAsc,
  kTokChr,
  kTokDll,
  kTokEnd,
  kTokFor,
  kTokIif,
  kTokMax,
  kTokMin,
  kTokStr,
  kTokVar,
  kTokCase,
  kTokElse,
  kTokGoto,
  kTokHalt,
  kTokLoop,
  kTokMenu,
  kTokProc,
  kTokWhen,
  kTokBreak,
  kTokColor,
  kTokEnddo,
  kTokEndif,
  kTokUntil,
  kTokWhile,
  kTokBinary,
  kTokCfgint,
  kTokCfgstr,
  kTokChrset,
  kTokCmdmap,
  kTokConfig,
  kTokElseif,
  kTokEndfor,
  kTokKeydef,
  kTokLength,
  kTokPublic,
  kTokRepeat,
  kTokReturn,
  kTokSizeof,
  kTokString,
  kTokTabset,
  kTokDatadef,
  kTokEndcase,
  kTokEndloop,
  kTokForward,
  kTokHelpdef,
  kTokInteger,
  kTokKeyname,
  kTokMenubar,
  kTokConstant,
  kTokContinue,
  kTokEndwhile,
  kTokRegister,
  kTokEndconfig,
  kTokOtherwise,
  kTokProtected,
  kTokDefined = 87,  // a keyword only while an #if condition is read
  kTokEof = 89,
  kTokColon = 90,
  kTokSemicolon = 91,
  kTokKeyLiteral = 92,
  kTokStringLiteral = 93,
  kTokNumber = 94,
  kTokRightParen = 95,
  kTokRightBracket = 96,
  // Default of the invalid character class; the handler returns kTokInvalid.
  kTokInvalidClass = 97,
  kTokDot = 98,
  kTokDotDot = 99,
  kTokDollar = 100,
  kTokHash = 102,
  // Defaults of the line-end and blank classes, which never form a token.
  kTokLineEnd = 103,
  kTokBlank = 104,
};

struct KeywordSpelling {
  std::string_view text;
  TokenId id;
};

// By length, then alphabetically; the keyword table is loaded in this order.
inline constexpr KeywordSpelling kKeywords[] = {
    {"by", kTokBy},
    {"do", kTokDo},
    {"if", kTokIf},
    {"in", kTokIn},
    {"or", kTokOr},
    {"abs", kTokAbs},
    {"and", kTokAnd},
    {"asc", kTokAsc},
    {"chr", kTokChr},
    {"dll", kTokDll},
    {"end", kTokEnd},
    {"for", kTokFor},
    {"iif", kTokIif},
    {"max", kTokMax},
    {"min", kTokMin},
    {"mod", kTokMod},
    {"not", kTokNot},
    {"shl", kTokShl},
    {"shr", kTokShr},
    {"str", kTokStr},
    {"var", kTokVar},
    {"case", kTokCase},
    {"else", kTokElse},
    {"goto", kTokGoto},
    {"halt", kTokHalt},
    {"loop", kTokLoop},
    {"menu", kTokMenu},
    {"proc", kTokProc},
    {"when", kTokWhen},
    {"break", kTokBreak},
    {"color", kTokColor},
    {"enddo", kTokEnddo},
    {"endif", kTokEndif},
    {"until", kTokUntil},
    {"while", kTokWhile},
    {"binary", kTokBinary},
    {"cfgint", kTokCfgint},
    {"cfgstr", kTokCfgstr},
    {"chrset", kTokChrset},
    {"cmdmap", kTokCmdmap},
    {"config", kTokConfig},
    {"elseif", kTokElseif},
    {"endfor", kTokEndfor},
    {"keydef", kTokKeydef},
    {"length", kTokLength},
    {"public", kTokPublic},
    {"repeat", kTokRepeat},
    {"return", kTokReturn},
    {"sizeof", kTokSizeof},
    {"string", kTokString},
    {"tabset", kTokTabset},
    {"datadef", kTokDatadef},
    {"endcase", kTokEndcase},
    {"endloop", kTokEndloop},
    {"forward", kTokForward},
    {"helpdef", kTokHelpdef},
    {"integer", kTokInteger},
    {"keyname", kTokKeyname},
    {"menubar", kTokMenubar},
    {"constant", kTokConstant},
    {"continue", kTokContinue},
    {"endwhile", kTokEndwhile},
    {"register", kTokRegister},
    {"endconfig", kTokEndconfig},
    {"otherwise", kTokOtherwise},
    {"protected", kTokProtected},
};

inline constexpr std::string_view kDefinedKeyword = "defined";

// The operator words and the keywords proper; `defined` lives only inside
// an #if condition, where nothing is declared.
constexpr bool IsKeyword(int id) {
  switch (id) {
    case kTokNot:
    case kTokMod:
    case kTokShr:
    case kTokShl:
    case kTokIn:
    case kTokAnd:
    case kTokOr:
      return true;
    default:
      return id >= kTokBy && id <= kTokProtected;
  }
}

}  // namespace zu32
