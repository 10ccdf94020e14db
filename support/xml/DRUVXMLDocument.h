#pragma once
// An XML document: a node of kind document whose children are the
// top-level nodes of a file (its roots: the element, plus any top-level
// comments or text) and whose name is the document type (none by default).
// The document owns its roots until Reset or destruction.
// Counted as "DRUVXMLDocument" (and, being a node, as "DRUVXMLNode").

#include <cstdio>

#include "support/xml/DRUVXMLNode.h"

class DRUVStream;

class DRUVXMLDocument : public DRUVXMLNode {
 public:
  DRUVXMLDocument();
  ~DRUVXMLDocument() override;

  // Read a file with a reader of its own. Syntax errors go to standard
  // error and leave the document empty; no result is returned.
  void Load(FILE* file);
  // Delete every root.
  void Reset() { DeleteDescendants(); }

  void AddRoot(DRUVXMLNode* node) { AddChild(node); }
  DRUVXMLNode* GetFirstRoot() const { return GetFirstChild(); }
  DRUVXMLNode* GetLastRoot() const { return GetLastChild(); }
  DRUVXMLNode* FindRoot(const char* name) const { return FindChild(name); }

  void SetDocumentType(const char* type) { SetName(type); }
  const char* GetDocumentType() const { return GetName(); }

  // Write the whole document with a fresh writer indenting by n blanks per
  // level. The FILE form leaves the file open.
  void Print(DRUVStream* stream, int indentation);
  void Print(FILE* file, int indentation);
};
