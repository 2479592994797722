// The fixed texts of the message framer and extractors: the references the
// codecs read and write, the tag delimiters, and the self-checks' log texts.
#pragma once

namespace SimpleXmlParserTexts
{
// Character references.
inline constexpr char refLt[] = "&lt;";
inline constexpr char refGt[] = "&gt;";
inline constexpr char refAmp[] = "&amp;";
inline constexpr char refQuot[] = "&quot;";
inline constexpr char refApos[] = "&apos;";
inline constexpr char refHexStart[] = "&#x";

// Tag delimiters; the empty root tags stand until a root tag is set.
inline constexpr char closingTagStart[] = "</";
inline constexpr char emptyOpenTag[] = "<>";
inline constexpr char emptyCloseTag[] = "</>";

// Self-checks.
inline constexpr char checkGetTagValue[] = "test_getTag: getTagValue";
inline constexpr char checkGetTagsValues[] = "test_getTag: getTagsValues";
inline constexpr char checkGetDecodedTagValue[] = "test_getTag: getDecodedTagValue";
inline constexpr char checkEncodeEntities[] = "test_getTag: encodeEntities";
inline constexpr char checkEscaped[] = "/ escaped:";
inline constexpr char checkGetTagProperties[] = "test_getProperty: getTagProperties";
inline constexpr char checkGetTagsProperties[] = "test_getProperty: getTagsProperties";
inline constexpr char checkMessage[] = "test_addData: message";
inline constexpr char checkParseError[] = "test_addData: parse error";
inline constexpr char checkAddData[] = "test_addData: addData";
inline constexpr char checkBuffer[] = "test_addData: buffer";
inline constexpr char checkResult[] = "->";
inline constexpr char checkTagResult[] = "a ->";
inline constexpr char checkValueSeparator[] = " | ";
inline constexpr char checkPropertySeparator[] = ", ";
inline constexpr char checkMapSeparator[] = " ";
} // namespace SimpleXmlParserTexts
