// The fixed texts of the message framer and extractors: the references the
// codecs read and write, the tag delimiters, and the self-checks' log texts.
#pragma once

namespace SimpleXmlParserTexts
{
// Character references.
constexpr char refLt[] = "&lt;";
constexpr char refGt[] = "&gt;";
constexpr char refAmp[] = "&amp;";
constexpr char refQuot[] = "&quot;";
constexpr char refApos[] = "&apos;";
constexpr char refHexStart[] = "&#x";

// Tag delimiters; the empty root tags stand until a root tag is set.
constexpr char closingTagStart[] = "</";
constexpr char emptyOpenTag[] = "<>";
constexpr char emptyCloseTag[] = "</>";

// Self-checks.
constexpr char checkGetTagValue[] = "test_getTag: getTagValue";
constexpr char checkGetTagsValues[] = "test_getTag: getTagsValues";
constexpr char checkGetDecodedTagValue[] = "test_getTag: getDecodedTagValue";
constexpr char checkEncodeEntities[] = "test_getTag: encodeEntities";
constexpr char checkEscaped[] = "/ escaped:";
constexpr char checkGetTagProperties[] = "test_getProperty: getTagProperties";
constexpr char checkGetTagsProperties[] = "test_getProperty: getTagsProperties";
constexpr char checkMessage[] = "test_addData: message";
constexpr char checkParseError[] = "test_addData: parse error";
constexpr char checkAddData[] = "test_addData: addData";
constexpr char checkBuffer[] = "test_addData: buffer";
constexpr char checkResult[] = "->";
constexpr char checkTagResult[] = "a ->";
constexpr char checkValueSeparator[] = " | ";
constexpr char checkPropertySeparator[] = ", ";
constexpr char checkMapSeparator[] = " ";
} // namespace SimpleXmlParserTexts
