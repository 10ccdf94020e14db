#pragma once
// The wording of the XML reader's messages.
//
// Kinds name the header of a message: 0 "line", 1 "SYNTAX ERROR",
// 2 "ERROR", 3 "WARNING". Codes 1001-1014 are the reader's syntax errors;
// their texts end with a line feed. Unknown kinds and codes give null.
// A subclass may replace either table. Counted as "DRUVXMLParserMessenger".

class DRUVXMLParserMessenger {
 public:
  static constexpr int LINE = 0;
  static constexpr int SYNTAX_ERROR = 1;
  static constexpr int ERROR = 2;
  static constexpr int WARNING = 3;

  static constexpr int UNEXPECTED_END_OF_FILE = 1001;
  static constexpr int CHAR_EXPECTED = 1002;
  static constexpr int QUOTE_EXPECTED = 1003;
  static constexpr int ILL_FORMED_HEADER = 1004;
  static constexpr int DASH_EXPECTED = 1005;
  static constexpr int ILL_FORMED_CDATA = 1006;
  static constexpr int EQUAL_EXPECTED = 1007;
  static constexpr int ILL_FORMED_ATTRIBUTE_NAME = 1008;
  static constexpr int GREATER_EXPECTED = 1009;
  static constexpr int NO_OPENING_TAG = 1010;
  static constexpr int TAGS_DO_NOT_CORRESPOND = 1011;
  static constexpr int ILL_FORMED_TAG_NAME = 1012;
  static constexpr int NON_CLOSED_TAGS = 1013;
  static constexpr int TOO_DEEPLY_NESTED = 1014;

  DRUVXMLParserMessenger();
  virtual ~DRUVXMLParserMessenger();

  virtual const char* GetMessageType(int kind);
  virtual const char* GetMessageText(int code);
};
