/*
 * Reads and writes a whole document by handing each job to a fresh helper that lives only for the
 * call. Load gives the document to a parser that fills it with roots, and both Print forms go
 * through a printer; the FILE form first wraps the file in a stream.
 */
#include "support/xml/DRUVXMLDocument.h"

#include "support/core/DRUVFileStream.h"
#include "support/core/DRUVMemoryManager.h"
#include "support/xml/DRUVXMLParser.h"
#include "support/xml/DRUVXMLPrinter.h"

namespace {
const char* const kClassName = "DRUVXMLDocument";
}

DRUVXMLDocument::DRUVXMLDocument() : DRUVXMLNode(DOCUMENT, nullptr) {
  DRUVMemoryManager::TraceNew(this, kClassName);
}

DRUVXMLDocument::~DRUVXMLDocument() { DRUVMemoryManager::TraceDelete(this, kClassName); }

void DRUVXMLDocument::Load(FILE* file) {
  DRUVXMLParser* parser = new DRUVXMLParser();
  // ParseFile resets the document before reading, so any earlier roots are deleted.
  parser->ParseFile(this, file);
  delete parser;
}

void DRUVXMLDocument::Print(DRUVStream* stream, int indentation) {
  DRUVXMLPrinter* printer = new DRUVXMLPrinter();
  printer->SetIndentation(indentation);
  printer->PrintDocument(this, stream);
  delete printer;
}

void DRUVXMLDocument::Print(FILE* file, int indentation) {
  DRUVFileStream* stream = new DRUVFileStream(false, file);
  Print(stream, indentation);
  delete stream;
}
