#include "support/xml/DRUVXMLParser.h"

#include <cstdio>

#include "support/core/DRUVFileStream.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/core/DRUVRawString.h"
#include "support/core/DRUVString.h"
#include "support/xml/DRUVXMLAttribute.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLNode.h"
#include "support/xml/DRUVXMLParserMessenger.h"
#include "support/xml/DRUVXMLPrinter.h"

namespace {
const char* const kClassName = "DRUVXMLParser";

using Messenger = DRUVXMLParserMessenger;

// The text buffer starts at, and grows by, this many bytes.
constexpr int kBufferStep = 1024;
// A buffer grown beyond this by one huge text is not kept for the next file.
constexpr int kBufferKeptSize = 64 * 1024;
// Longest formatted alert text; longer texts are cut.
constexpr int kFormattedTextLength = 1023;

// The classification is spelt out rather than taken from <cctype> so that it
// does not depend on the locale: only ASCII counts, and bytes above 127 are
// ordinary characters.
bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(int c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' || c == '_';
}
}  // namespace

DRUVXMLParser::DRUVXMLParser() {
  defaultErrorStream_ = new DRUVFileStream(false, stderr);
  buffer_ = DRUVString::New(kBufferStep, kBufferStep);
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVXMLParser::~DRUVXMLParser() {
  _DeleteOpenElements();
  delete defaultErrorStream_;
  delete messenger_;
  delete printer_;
  DRUVString::Delete(buffer_);
  DRUVRawString::Delete(inputFileName_);
  DRUVRawString::Delete(rootName_);
  DRUVMemoryManager::TraceDelete(this, kClassName);
}

void DRUVXMLParser::SetInputFileName(const char* name) {
  char* copy = DRUVRawString::Copy(name);
  DRUVRawString::Delete(inputFileName_);
  inputFileName_ = copy;
}

DRUVStream* DRUVXMLParser::GetErrorStream() const {
  return errorStream_ != nullptr ? errorStream_ : defaultErrorStream_;
}

void DRUVXMLParser::SetErrorFile(FILE* file) {
  delete defaultErrorStream_;
  defaultErrorStream_ = file != nullptr ? new DRUVFileStream(false, file) : nullptr;
}

DRUVXMLParserMessenger* DRUVXMLParser::GetMessenger() {
  if (messenger_ == nullptr) messenger_ = new DRUVXMLParserMessenger();
  return messenger_;
}

void DRUVXMLParser::SetMessenger(DRUVXMLParserMessenger* messenger) {
  if (messenger == messenger_) return;
  delete messenger_;
  messenger_ = messenger;
}

DRUVXMLPrinter* DRUVXMLParser::GetPrinter() {
  if (printer_ == nullptr) printer_ = new DRUVXMLPrinter();
  return printer_;
}

void DRUVXMLParser::SetPrinter(DRUVXMLPrinter* printer) {
  if (printer == printer_) return;
  delete printer_;
  printer_ = printer;
}

// ---------------------------------------------------------------------------
// Reading

// Characters travel as ints 0..255 (or -1 at the end), never as plain chars,
// so that bytes above 127 come back from the push-back unchanged instead of
// turning negative and looking like the end of the file.
void DRUVXMLParser::_UnGetChar(int c) {
  // The end of the file needs no push-back: the file keeps answering it.
  if (c < 0 || pushBackCount_ >= static_cast<int>(sizeof pushBack_ / sizeof pushBack_[0])) return;
  pushBack_[pushBackCount_++] = c;
  if (c == '\n') --lineNumber_;
}

// Skip blanks and return the first other character, consumed.
int DRUVXMLParser::_SkipBlanks() {
  int c;
  do {
    c = _GetChar();
  } while (IsBlank(c));
  return c;
}

int DRUVXMLParser::ParseFile(DRUVXMLDocument* document, FILE* file) {
  input_ = file;
  document_ = document;
  lineNumber_ = 1;
  parseError_ = false;
  pushBackCount_ = 0;
  DRUVRawString::Delete(rootName_);
  rootName_ = nullptr;
  _DeleteOpenElements();
  buffer_ = buffer_->Flush();
  if (document_ != nullptr) document_->Reset();

  _ReadHeader();
  while (!parseError_ && _ReadItem()) {
  }
  if (!parseError_ && top_ >= 0) _SyntaxError(Messenger::NON_CLOSED_TAGS);

  if (buffer_->GetSize() > kBufferKeptSize) {
    DRUVString::Delete(buffer_);
    buffer_ = DRUVString::New(kBufferStep, kBufferStep);
  }
  if (!parseError_) return 0;
  // The open elements are not attached to anything yet: they go separately.
  _DeleteOpenElements();
  if (document_ != nullptr) document_->Reset();
  return 1;
}

void DRUVXMLParser::_DeleteOpenElements() {
  for (; top_ >= 0; --top_) delete stack_[top_];
}

void DRUVXMLParser::_Attach(DRUVXMLNode* node) {
  if (top_ >= 0) {
    stack_[top_]->AddChild(node);
  } else if (document_ != nullptr) {
    document_->AddRoot(node);
  } else {
    delete node;
  }
}

// "<?" opens the file; everything up to a ">" right after one or more "?"
// is skipped unexamined. A wrong character is given back before the error
// so that a line feed there does not count: a file that starts with a
// blank line fails on line 1. Editors on some systems save UTF-8 text with
// the byte-order mark EF BB BF first: it says nothing to a reader of bytes
// and is skipped; a partial mark is no header.
void DRUVXMLParser::_ReadHeader() {
  int c = _GetChar();
  if (c == 0xEF) {
    if (_GetChar() != 0xBB || _GetChar() != 0xBF) {
      _SyntaxError(Messenger::ILL_FORMED_HEADER);
      return;
    }
  } else {
    _UnGetChar(c);
  }
  for (const char* expected = "<?"; *expected != '\0'; ++expected) {
    int c = _GetChar();
    if (c != *expected) {
      _UnGetChar(c);
      _SyntaxError(Messenger::ILL_FORMED_HEADER);
      return;
    }
  }
  bool afterQuestionMark = false;
  for (;;) {
    int c = _GetChar();
    if (c < 0) {
      _SyntaxError(Messenger::UNEXPECTED_END_OF_FILE);
      return;
    }
    if (c == '>' && afterQuestionMark) return;
    afterQuestionMark = c == '?';
  }
}

// One text, tag, CDATA section or comment. False at the end of the file or
// after an error.
bool DRUVXMLParser::_ReadItem() {
  int c = _SkipBlanks();
  if (c < 0) return false;
  int line = lineNumber_;
  if (c != '<') {
    _ReadText(c, line);
    return !parseError_;
  }
  c = _GetChar();
  if (IsLetter(c)) {
    _UnGetChar(c);
    _ReadStartTag(line);
  } else if (c == '!') {
    c = _GetChar();
    if (c == '[') {
      _ReadCDATA(line);
    } else {
      _ReadComment(c, line);
    }
  } else if (c == '/') {
    _ReadEndTag();
  } else {
    _SyntaxError(Messenger::ILL_FORMED_TAG_NAME);
  }
  return !parseError_;
}

// Text up to the next "<", each run of blanks folded into one blank. The
// text must be followed by a tag: text at the end of the file is an error.
void DRUVXMLParser::_ReadText(int c, int line) {
  buffer_ = buffer_->Flush();
  for (;;) {
    if (c < 0) {
      _SyntaxError(Messenger::UNEXPECTED_END_OF_FILE);
      return;
    }
    if (c == '<') {
      _UnGetChar(c);
      break;
    }
    if (IsBlank(c)) {
      _Append(' ');
      c = _SkipBlanks();
      continue;
    }
    _Append(c);
    c = _GetChar();
  }
  DRUVXMLNode* text = DRUVXMLNode::NewText(buffer_->GetAscii());
  text->SetLineNumber(line);
  _Attach(text);
}

// Optional blanks, a letter, then letters, digits, "-", ".", ":" and "_";
// the name is left in the buffer.
bool DRUVXMLParser::_ReadName() {
  buffer_ = buffer_->Flush();
  int c = _SkipBlanks();
  if (!IsLetter(c)) {
    _SyntaxError(Messenger::CHAR_EXPECTED);
    return false;
  }
  _Append(c);
  for (;;) {
    c = _GetChar();
    if (IsNameChar(c)) {
      _Append(c);
    } else if (c < 0) {
      _SyntaxError(Messenger::UNEXPECTED_END_OF_FILE);
      return false;
    } else {
      _UnGetChar(c);
      return true;
    }
  }
}

// The element stays on the stack while its content is read, and is attached
// to its parent only when it ends ("/>" here, or its end tag later).
void DRUVXMLParser::_ReadStartTag(int line) {
  if (!_ReadName()) return;
  if (top_ + 1 >= STACK_SIZE) {
    _SyntaxError(Messenger::TOO_DEEPLY_NESTED);
    return;
  }
  DRUVXMLNode* element = DRUVXMLNode::NewNode(buffer_->GetAscii());
  element->SetLineNumber(line);
  if (top_ < 0 && rootName_ == nullptr) rootName_ = DRUVRawString::Copy(buffer_->GetAscii());
  stack_[++top_] = element;
  for (;;) {
    int c = _GetChar();
    if (IsBlank(c)) continue;
    if (IsLetter(c)) {
      _UnGetChar(c);
      if (!_ReadAttribute(element)) break;
      continue;
    }
    if (c == '/') {
      if (_GetChar() != '>') {
        _SyntaxError(Messenger::GREATER_EXPECTED);
        break;
      }
      --top_;
      _Attach(element);
      return;
    }
    if (c == '>') return;
    _SyntaxError(Messenger::ILL_FORMED_ATTRIBUTE_NAME);
    break;
  }
  --top_;
  delete element;
}

// name = "value": blanks around "=" are allowed; the value runs to the next
// double quote and is taken literally (line feeds, "<", ">", "&" included).
bool DRUVXMLParser::_ReadAttribute(DRUVXMLNode* element) {
  if (!_ReadName()) return false;
  DRUVXMLAttribute* attribute =
      new DRUVXMLAttribute(buffer_->GetAscii(), static_cast<const char*>(nullptr));
  int c = _SkipBlanks();
  if (c != '=') {
    _SyntaxError(c < 0 ? Messenger::UNEXPECTED_END_OF_FILE : Messenger::EQUAL_EXPECTED);
    delete attribute;
    return false;
  }
  if (_SkipBlanks() != '"') {
    _SyntaxError(Messenger::QUOTE_EXPECTED);
    delete attribute;
    return false;
  }
  buffer_ = buffer_->Flush();
  for (;;) {
    c = _GetChar();
    if (c < 0) {
      _SyntaxError(Messenger::UNEXPECTED_END_OF_FILE);
      delete attribute;
      return false;
    }
    if (c == '"') break;
    _Append(c);
  }
  attribute->SetValue(buffer_->GetAscii());
  element->AddAttribute(attribute);
  return true;
}

// After "<![": "CDATA" and "[" (blanks allowed around "CDATA"), then the
// content verbatim up to "]]>". The scan never steps back: a "]]" followed
// by anything but ">" is content, and so is the character after it.
void DRUVXMLParser::_ReadCDATA(int line) {
  static const char kKeyword[] = "CDATA";
  int c = _SkipBlanks();
  for (int i = 0; kKeyword[i] != '\0'; ++i) {
    if (i > 0) c = _GetChar();
    if (c != kKeyword[i]) {
      _SyntaxError(Messenger::ILL_FORMED_CDATA);
      return;
    }
  }
  if (_SkipBlanks() != '[') {
    _SyntaxError(Messenger::ILL_FORMED_CDATA);
    return;
  }
  buffer_ = buffer_->Flush();
  for (;;) {
    c = _GetChar();
    if (c < 0) break;
    if (c != ']') {
      _Append(c);
      continue;
    }
    int d = _GetChar();
    if (d < 0) break;
    if (d != ']') {
      _Append(']');
      _Append(d);
      continue;
    }
    int e = _GetChar();
    if (e < 0) break;
    if (e == '>') {
      DRUVXMLNode* cdata = DRUVXMLNode::NewCDATA(buffer_->GetAscii());
      cdata->SetLineNumber(line);
      _Attach(cdata);
      return;
    }
    _Append(']');
    _Append(']');
    _Append(e);
  }
  _SyntaxError(Messenger::UNEXPECTED_END_OF_FILE);
}

// c is the character after "<!". Without a hyphen the content runs to the
// next ">" (declarations such as a document type end up here). With one,
// it must be "--" and the content runs to "-->", hyphens kept, so that
// writing "<!", the content and ">" gives the comment back. After two
// hyphens not followed by ">", the third character is content and the
// search for "--" starts again after it.
void DRUVXMLParser::_ReadComment(int c, int line) {
  buffer_ = buffer_->Flush();
  if (c != '-') {
    for (; c != '>'; c = _GetChar()) {
      if (c < 0) {
        _SyntaxError(Messenger::UNEXPECTED_END_OF_FILE);
        return;
      }
      _Append(c);
    }
  } else {
    if (_GetChar() != '-') {
      _SyntaxError(Messenger::DASH_EXPECTED);
      return;
    }
    buffer_ = buffer_->Append("--");
    for (;;) {
      c = _GetChar();
      if (c < 0) break;
      _Append(c);
      if (c != '-') continue;
      c = _GetChar();
      if (c < 0) break;
      _Append(c);
      if (c != '-') continue;
      c = _GetChar();
      if (c < 0) break;
      if (c == '>') break;
      _Append(c);
    }
    if (c < 0) {
      _SyntaxError(Messenger::UNEXPECTED_END_OF_FILE);
      return;
    }
  }
  DRUVXMLNode* comment = DRUVXMLNode::NewComment(buffer_->GetAscii());
  comment->SetLineNumber(line);
  _Attach(comment);
}

void DRUVXMLParser::_ReadEndTag() {
  if (!_ReadName()) return;
  if (_SkipBlanks() != '>') {
    _SyntaxError(Messenger::GREATER_EXPECTED);
    return;
  }
  if (top_ < 0) {
    _SyntaxError(Messenger::NO_OPENING_TAG);
    return;
  }
  DRUVXMLNode* element = stack_[top_--];
  if (!element->IsNodeOfName(buffer_->GetAscii())) {
    delete element;
    _SyntaxError(Messenger::TAGS_DO_NOT_CORRESPOND);
    return;
  }
  _Attach(element);
}

// ---------------------------------------------------------------------------
// Messages

void DRUVXMLParser::_SyntaxError(int code) {
  // Reading stops at the first error, so only one is ever reported.
  if (parseError_) return;
  parseError_ = true;
  DRUVXMLParserMessenger* messenger = GetMessenger();
  const char* text = messenger->GetMessageText(code);
  DRUVStream* stream = GetErrorStream();
  if (stream == nullptr) return;
  const char* kind = messenger->GetMessageType(Messenger::SYNTAX_ERROR);
  const char* line = messenger->GetMessageType(Messenger::LINE);
  if (kind != nullptr) stream->Put(kind);
  stream->Put(" [");
  if (inputFileName_ != nullptr) {
    stream->Put(inputFileName_);
    stream->Put(", ");
  }
  if (line != nullptr) stream->Put(line);
  stream->Put(' ');
  stream->Put(lineNumber_);
  stream->Put("]:");
  stream->Putln();
  if (text != nullptr) stream->Put(text);
  stream->Putln();
  stream->Flush();
}

void DRUVXMLParser::_AlertHeader(DRUVStream* stream, int kind, const char* fileName,
                                 bool withLine, int line) {
  DRUVXMLParserMessenger* messenger = GetMessenger();
  const char* type = messenger->GetMessageType(kind);
  if (type != nullptr) {
    stream->Put(type);
    stream->Put(' ');
  }
  if (fileName == nullptr && !withLine) {
    if (type != nullptr) {
      stream->Put(':');
      stream->Putln();
    }
    return;
  }
  stream->Put('[');
  if (fileName != nullptr) stream->Put(fileName);
  if (fileName != nullptr && withLine) stream->Put(", ");
  if (withLine) {
    const char* word = messenger->GetMessageType(Messenger::LINE);
    if (word != nullptr) stream->Put(word);
    stream->Put(' ');
    stream->Put(line);
  }
  stream->Put("]:");
  stream->Putln();
}

// While a file is read, its name heads every alert: the nodes it is about
// come from that file, and a script reading several files shows which.
void DRUVXMLParser::_Alert(int kind, const char* text, DRUVXMLNode* node) {
  DRUVXMLPrinter* printer = GetPrinter();
  DRUVStream* stream = GetErrorStream();
  if (stream == nullptr) return;
  _AlertHeader(stream, kind, inputFileName_, node != nullptr,
               node != nullptr ? node->GetLineNumber() : 0);
  if (node != nullptr) {
    printer->PrintTerm(node, stream);
    stream->Putln();
  }
  if (text != nullptr) stream->Put(text);
  stream->Putln();
  stream->Flush();
}

void DRUVXMLParser::RaiseErrorAt(const char* text, const char* fileName, int line) {
  DRUVStream* stream = GetErrorStream();
  if (stream == nullptr) return;
  _AlertHeader(stream, Messenger::ERROR, fileName, line > 0, line);
  if (text != nullptr) stream->Put(text);
  stream->Putln();
  stream->Flush();
}

void DRUVXMLParser::_AlertFormatted(int kind, const char* format, const char* argument,
                                    DRUVXMLNode* node) {
  if (format == nullptr || argument == nullptr) return;
  char text[kFormattedTextLength + 1];
  std::snprintf(text, sizeof text, format, argument);
  _Alert(kind, text, node);
}

void DRUVXMLParser::RaiseError(const char* text, DRUVXMLNode* node) {
  _Alert(Messenger::ERROR, text, node);
}

void DRUVXMLParser::RaiseWarning(const char* text, DRUVXMLNode* node) {
  _Alert(Messenger::WARNING, text, node);
}

void DRUVXMLParser::RaiseError(const char* format, const char* argument, DRUVXMLNode* node) {
  _AlertFormatted(Messenger::ERROR, format, argument, node);
}

void DRUVXMLParser::RaiseWarning(const char* format, const char* argument, DRUVXMLNode* node) {
  _AlertFormatted(Messenger::WARNING, format, argument, node);
}

void DRUVXMLParser::RaiseError(int code, DRUVXMLNode* node) {
  _Alert(Messenger::ERROR, GetMessenger()->GetMessageText(code), node);
}

void DRUVXMLParser::RaiseWarning(int code, DRUVXMLNode* node) {
  _Alert(Messenger::WARNING, GetMessenger()->GetMessageText(code), node);
}

void DRUVXMLParser::RaiseError(int code, const char* argument, DRUVXMLNode* node) {
  _AlertFormatted(Messenger::ERROR, GetMessenger()->GetMessageText(code), argument, node);
}

void DRUVXMLParser::RaiseWarning(int code, const char* argument, DRUVXMLNode* node) {
  _AlertFormatted(Messenger::WARNING, GetMessenger()->GetMessageText(code), argument, node);
}
