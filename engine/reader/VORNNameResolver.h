#pragma once
// The names of the elements of one model document, as its fault trees and
// components give them, and what a reference means where it is written.
//
// Fault trees ("define-fault-tree") and components ("define-component", in a
// fault tree or in another component, nested to any depth) are containers.
// The full path of an element declared in one is the names of its
// containers, outermost first, and its own name, joined by dots:
// "plant.train-a.pump". An element of a container is private or public: as
// its "role" attribute says ("private" or "public"), or else as its
// innermost container is (a fault tree is public). A public element is the
// event or parameter of the model of its own name; a private one is the
// event or parameter named by its full path, so that private elements of
// different containers may share a name. Elements declared outside any
// container (under the root, in model data) are public. A fault tree
// without a name adds nothing to the paths.
//
// A reference "x" written inside the containers C1 (outermost) to Ck means
// the first element found in Ck, then Ck-1, ..., C1, then from the top of
// the document: an element declared in the container under the name x, or,
// when x is a path "a.b.y", the element y declared in the component b of
// the component a of that container (from the top, a is a fault tree).
// When none is found, the reference means the public element x. An element
// is thus known by its name anywhere inside its container, by its path
// below any container the reference is in, by its full path everywhere,
// and, when public, by its name everywhere. A reference by name to a
// private element from outside its container finds none of these: it is
// an error, unless a public element of that name is declared too (see
// IsHidden).
//
// Events (gates, basic events, house events) and parameters are two
// separate sets of names. Only containers and definitions are looked at;
// formulas are not read here. The names are kept as views of the
// document's attributes: the document must outlive its reading, and Clear
// is called before it goes. Without a document no container is open and
// every name means itself.
//
// Declaring costs a pass over the containers' children; resolving a
// reference, a binary search in each container around it (the lists are
// sorted at the first search), or nothing at all when the document has no
// private element and the reference is no path.
//
// Counted as "VORNNameResolver".

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DRUVXMLNode;

class VORNNameResolver {
 public:
  enum Kind : int { EVENT = 0, PARAMETER = 1 };
  // What the "role" attribute of an element says.
  enum Role : int { NO_ROLE = 0, PUBLIC = 1, PRIVATE = 2, UNKNOWN_ROLE = 3 };

  VORNNameResolver();
  ~VORNNameResolver();
  VORNNameResolver(const VORNNameResolver&) = delete;
  VORNNameResolver& operator=(const VORNNameResolver&) = delete;

  // Forgets the former document, then lists every container and element
  // of the document whose root element is given (an element or component
  // without a name is skipped; a role outside "private" and "public" counts
  // as none, the reader refusing it when it gets there).
  void Declare(DRUVXMLNode* root);
  // Forgets the document and closes every container.
  void Clear();

  // The role attribute of the element.
  static int GetRole(DRUVXMLNode* element);
  // The kind of names a definition element declares: EVENT for gate, basic
  // event and house event definitions, PARAMETER for parameter ones, -1
  // for any other element.
  static int GetDefinitionKind(DRUVXMLNode* element);

  // The containers around what is read, opened and closed in document
  // order: the fault trees and components of the declared document, each
  // the element itself.
  void EnterContainer(DRUVXMLNode* container);
  void LeaveContainer();
  bool IsInsideContainer() const { return !open_.empty(); }
  // An element declared here without role is private.
  bool IsPrivateByDefault() const;

  // The name in the model of an element declared here under that name.
  std::string GetDefinedName(const char* name, bool isPrivate) const;
  // The name in the model that a reference of that kind written here means.
  std::string Resolve(int kind, const char* name);
  // Whether a reference by that name written here finds no declared
  // element (Resolve gives the name back as the public one) while private
  // elements of that name are declared in containers it is not in, and no
  // public element of that name is declared: then the full paths of those
  // elements, and their containers, joined by " or ".
  bool IsHidden(int kind, const char* name, std::string& paths, std::string& containers);

 private:
  // A declared element of a container.
  struct Element {
    std::string_view name;
    bool isPrivate;
  };
  // The document itself (index 0) or one of its containers.
  struct Scope {
    DRUVXMLNode* node;   // the container element; null for the document
    std::string path;    // full path; empty for the document and nameless fault trees
    bool isPrivate;
    // Named containers directly in it, each with its index; its elements of
    // each kind. Both sorted by name once the document is declared.
    std::vector<std::pair<std::string_view, int>> containers;
    std::vector<Element> elements[2];
  };
  // What a reference finds: the container and its element.
  struct Found {
    int scope = -1;
    const Element* element = nullptr;
  };

  // The element of that kind named `name` in the container, or at the end
  // of the path `name` from it; none when absent.
  Found _Find(int scope, std::string_view name, int kind) const;
  // The element a reference written here finds, from the innermost open
  // container out to the top.
  Found _FindFromHere(int kind, std::string_view name);
  bool _HasPrivateElements() const {
    return !private_[EVENT].empty() || !private_[PARAMETER].empty();
  }
  // Sorts the names of the containers and of their elements, once.
  void _SortScopes();

  std::vector<Scope> scopes_;  // the document, then the containers in document order
  std::vector<int> open_;      // the open containers, innermost last
  size_t next_ = 1;            // the container that EnterContainer opens next
  // Per kind: the private elements as (name, container), and the names of
  // the public ones (kept only when there are private ones), sorted.
  std::vector<std::pair<std::string_view, int>> private_[2];
  std::vector<std::string_view> public_[2];
  bool sorted_ = true;  // the containers' lists are sorted
};
