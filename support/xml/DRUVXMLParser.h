#pragma once
// Reads an XML file into a DRUVXMLDocument, and reports errors and warnings
// tied to nodes (alerts).
//
// The accepted language is a small subset of XML: a header "<?...?>" that
// must open the file (after a UTF-8 byte-order mark, which editors may put
// first and which is skipped), then elements with double-quoted attributes, text,
// CDATA sections and comments ("<!" declarations such as a document type
// are read as comments). There is no validation, no namespace processing
// and no entity or character-reference decoding: values and texts are kept
// as read, except that every run of blanks in a text becomes one blank.
// Bytes are read as they are; no encoding is interpreted.
//
// Reading is a single pass with one character of look-ahead. At most
// STACK_SIZE elements may be open at once; a file nesting deeper fails with
// a syntax error (code 1014). Exactly one syntax error is reported per
// failing file, and the document is left empty after it.
//
// Messages go to the installed error stream when there is one (not owned),
// else to the parser's own stream on standard error. Counted as
// "DRUVXMLParser".

#include <cstdio>

#include "support/core/DRUVString.h"

class DRUVStream;
class DRUVString;
class DRUVXMLDocument;
class DRUVXMLNode;
class DRUVXMLParserMessenger;
class DRUVXMLPrinter;

class DRUVXMLParser {
 public:
  // Capacity of the stack of open elements.
  static constexpr int STACK_SIZE = 1024;

  DRUVXMLParser();
  virtual ~DRUVXMLParser();
  DRUVXMLParser(const DRUVXMLParser&) = delete;
  DRUVXMLParser& operator=(const DRUVXMLParser&) = delete;

  // Replace the roots of the document by the content of the file (not
  // closed). 0 on success; 1 after a syntax error, which has been written
  // to the error stream and has left the document empty. A null document
  // only checks the syntax.
  int ParseFile(DRUVXMLDocument* document, FILE* file);

  int GetLineNumber() const { return lineNumber_; }
  void IncrementLineNumber() { ++lineNumber_; }
  void DecrementLineNumber() { --lineNumber_; }
  void ResetLineNumber() { lineNumber_ = 1; }

  // Shown in syntax errors and alerts before the line number (alone in the
  // header of an alert without node); copied. Null shows no file.
  void SetInputFileName(const char* name);
  const char* GetInputFileName() const { return inputFileName_; }

  // The name of the first element opened at the top level of the last file
  // read, kept after a syntax error (which leaves the document empty): it
  // tells what the file was meant to be. Null when no element was opened.
  const char* GetRootName() const { return rootName_; }

  // The installed stream, else the default one (null when neither exists).
  DRUVStream* GetErrorStream() const;
  // Install a stream (not owned); null uninstalls it.
  void SetErrorStream(DRUVStream* stream) { errorStream_ = stream; }
  // Replace the default stream by one on that file, or by none for null.
  void SetErrorFile(FILE* file);

  // Created on first use. The setters delete the previous object and own
  // the new one.
  DRUVXMLParserMessenger* GetMessenger();
  void SetMessenger(DRUVXMLParserMessenger* messenger);
  DRUVXMLPrinter* GetPrinter();
  void SetPrinter(DRUVXMLPrinter* printer);

  bool GetParseError() const { return parseError_; }
  void ResetParseError() { parseError_ = false; }

  // Alerts. Each writes a header ("ERROR" or "WARNING", with "[line N]" of
  // the node when there is one), the node as XML, then the text, and
  // flushes. The formatted forms print the one string argument into the
  // format (at most 1023 characters are kept) and write nothing when either
  // is null; the code forms take the text or format from the messenger.
  // node may be null in all of them.
  void RaiseError(const char* text, DRUVXMLNode* node);
  void RaiseWarning(const char* text, DRUVXMLNode* node);
  void RaiseError(const char* format, const char* argument, DRUVXMLNode* node);
  void RaiseWarning(const char* format, const char* argument, DRUVXMLNode* node);
  void RaiseError(int code, DRUVXMLNode* node);
  void RaiseWarning(int code, DRUVXMLNode* node);
  void RaiseError(int code, const char* argument, DRUVXMLNode* node);
  void RaiseWarning(int code, const char* argument, DRUVXMLNode* node);
  // An error about a place of a file whose node is gone: the header shows
  // the file (when not null) and the line, and no node is written.
  void RaiseErrorAt(const char* text, const char* fileName, int line);

 private:
  int _GetChar();
  void _UnGetChar(int c);
  int _SkipBlanks();
  void _Append(int c);
  void _SyntaxError(int code);
  void _Alert(int kind, const char* text, DRUVXMLNode* node);
  // The header of an alert: the kind, then "[FILE, line N]:" with the parts
  // that are known (the line when withLine is set), else ":".
  void _AlertHeader(DRUVStream* stream, int kind, const char* fileName, bool withLine, int line);
  void _AlertFormatted(int kind, const char* format, const char* argument, DRUVXMLNode* node);

  void _ReadHeader();
  bool _ReadItem();
  void _ReadText(int c, int line);
  bool _ReadName();
  void _ReadStartTag(int line);
  bool _ReadAttribute(DRUVXMLNode* element);
  void _ReadCDATA(int line);
  void _ReadComment(int c, int line);
  void _ReadEndTag();
  void _Attach(DRUVXMLNode* node);
  void _DeleteOpenElements();

  FILE* input_ = nullptr;                        // not owned
  char* inputFileName_ = nullptr;                // owned
  char* rootName_ = nullptr;                     // owned
  int lineNumber_ = 1;
  DRUVStream* defaultErrorStream_ = nullptr;     // owned; on standard error
  DRUVStream* errorStream_ = nullptr;            // installed; not owned
  DRUVXMLDocument* document_ = nullptr;          // being filled; not owned
  DRUVString* buffer_ = nullptr;                 // current name or text
  DRUVXMLNode* stack_[STACK_SIZE] = {};          // open elements, not yet attached
  int top_ = -1;                                 // index of the innermost one
  bool parseError_ = false;
  DRUVXMLParserMessenger* messenger_ = nullptr;  // owned
  DRUVXMLPrinter* printer_ = nullptr;            // owned
  int pushBack_[2] = {};                         // characters given back, as 0..255
  int pushBackCount_ = 0;
};

// The two calls made for every character read: inline.
inline int DRUVXMLParser::_GetChar() {
  int c;
  if (pushBackCount_ > 0) {
    c = pushBack_[--pushBackCount_];
  } else {
    if (input_ == nullptr) return -1;
    // One reader owns its file, on one thread: the locking of getc would
    // cost a lock per character of models of hundreds of megabytes.
    c = getc_unlocked(input_);
    if (c == EOF) return -1;
  }
  if (c == '\n') ++lineNumber_;
  return c;
}

// The buffer grows by fixed steps; doubling it ahead of time keeps a very
// long name or text linear to read instead of copying the buffer once per
// step.
inline void DRUVXMLParser::_Append(int c) {
  int size = buffer_->GetSize();
  if (buffer_->GetLength() + 2 > size) buffer_->Expand(2 * size);
  buffer_ = buffer_->Append(static_cast<char>(c));
}
