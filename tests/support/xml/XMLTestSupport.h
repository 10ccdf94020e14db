#pragma once
// Helpers shared by the XML tests: temporary input files, captured error
// output, and parsing with both.

#include <cstdio>
#include <string>

#include "support/core/DRUVFileStream.h"
#include "support/xml/DRUVXMLDocument.h"
#include "support/xml/DRUVXMLParser.h"

namespace xmltest {

// The standard first line of the inputs.
inline const std::string kHeader = "<?xml version=\"1.0\"?>\n";

// A temporary file holding the bytes, positioned at its start.
inline FILE* FileWith(const std::string& bytes) {
  FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

// Everything written to the file so far.
inline std::string ReadAll(FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  return text;
}

// An output stream on a temporary file whose content can be read back.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()), stream_(new DRUVFileStream(false, file_)) {}
  ~CapturedStream() {
    delete stream_;
    std::fclose(file_);
  }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  DRUVFileStream* Stream() { return stream_; }
  FILE* File() { return file_; }
  std::string Text() { return ReadAll(file_); }

 private:
  FILE* file_;
  DRUVFileStream* stream_;
};

struct ParseOutcome {
  int result = -1;
  std::string errors;  // everything the parser wrote to its error stream
};

// Parse the bytes into the document with a fresh parser whose messages are
// captured.
inline ParseOutcome Parse(DRUVXMLDocument* document, const std::string& bytes,
                          const char* inputFileName = nullptr) {
  ParseOutcome outcome;
  CapturedStream errors;
  DRUVXMLParser* parser = new DRUVXMLParser();
  parser->SetErrorStream(errors.Stream());
  if (inputFileName != nullptr) parser->SetInputFileName(inputFileName);
  FILE* input = FileWith(bytes);
  outcome.result = parser->ParseFile(document, input);
  std::fclose(input);
  delete parser;
  outcome.errors = errors.Text();
  return outcome;
}

// The exact text of a syntax error without input file name.
inline std::string SyntaxError(int line, const std::string& message) {
  return "SYNTAX ERROR [line " + std::to_string(line) + "]:\n" + message + "\n";
}

}  // namespace xmltest
