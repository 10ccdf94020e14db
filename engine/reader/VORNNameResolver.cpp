#include "engine/reader/VORNNameResolver.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "support/core/DRUVMemoryManager.h"
#include "support/xml/DRUVXMLNode.h"

namespace {
const char* const kClassName = "VORNNameResolver";

// The path of an element of that name in a container of that path.
std::string Join(const std::string& path, std::string_view name) {
  std::string joined = path;
  if (!joined.empty()) joined += '.';
  return joined.append(name);
}

template <typename Pair>
bool ByName(const Pair& a, const Pair& b) {
  return a.first < b.first;
}

// The pair of that name in a list sorted by name; null when absent.
template <typename Pair>
const Pair* FindPair(const std::vector<Pair>& list, std::string_view name) {
  auto it = std::lower_bound(list.begin(), list.end(), name,
                             [](const Pair& pair, std::string_view key) { return pair.first < key; });
  return it != list.end() && it->first == name ? &*it : nullptr;
}
}  // namespace

VORNNameResolver::VORNNameResolver() { DRUVMemoryManager::TraceNew(this, kClassName); }

VORNNameResolver::~VORNNameResolver() { DRUVMemoryManager::TraceDelete(this, kClassName); }

int VORNNameResolver::GetRole(DRUVXMLNode* element) {
  const char* role = element->GetAttributeValue("role");
  if (role == nullptr) return NO_ROLE;
  if (std::string_view(role) == "public") return PUBLIC;
  if (std::string_view(role) == "private") return PRIVATE;
  return UNKNOWN_ROLE;
}

int VORNNameResolver::GetDefinitionKind(DRUVXMLNode* element) {
  if (element->IsNodeOfName("define-gate") || element->IsNodeOfName("define-basic-event") ||
      element->IsNodeOfName("define-house-event")) {
    return EVENT;
  }
  if (element->IsNodeOfName("define-parameter")) return PARAMETER;
  return -1;
}

void VORNNameResolver::Clear() {
  scopes_.clear();
  sorted_ = true;
  open_.clear();
  next_ = 1;
  for (int kind = EVENT; kind <= PARAMETER; ++kind) {
    private_[kind].clear();
    public_[kind].clear();
  }
}

// One walk in document order, with a stack of its own (components nest as
// deep as the document): each frame is a container and the next of its
// children to look at. Containers get their indices in the order the
// reader opens them.
void VORNNameResolver::Declare(DRUVXMLNode* root) {
  Clear();
  if (root == nullptr) return;
  scopes_.push_back({nullptr, std::string(), false, {}, {}});
  auto declare = [this](int scope, DRUVXMLNode* element, const char* name, bool isPrivate) {
    int kind = GetDefinitionKind(element);
    if (kind < 0) return;
    if (scope > 0) scopes_[scope].elements[kind].push_back({name, isPrivate});
    // A private element of a fault tree without a name has its name for
    // full path: it is never out of reach.
    if (!isPrivate) {
      public_[kind].push_back(name);
    } else if (!scopes_[scope].path.empty()) {
      private_[kind].emplace_back(name, scope);
    }
  };
  auto open = [this](int parent, DRUVXMLNode* element, const char* name, bool isPrivate) {
    int scope = static_cast<int>(scopes_.size());
    std::string path = scopes_[parent].path;
    if (name != nullptr && name[0] != '\0') path = Join(path, name);
    scopes_.push_back({element, std::move(path), isPrivate, {}, {}});
    if (name != nullptr) scopes_[parent].containers.emplace_back(name, scope);
    return scope;
  };
  std::vector<std::pair<int, DRUVXMLNode*>> frames;  // (container, next child)
  for (DRUVXMLNode* child = root->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (!child->IsNode()) continue;
    if (child->IsNodeOfName("define-fault-tree")) {
      frames.emplace_back(open(0, child, child->GetAttributeValue("name"), false),
                          child->GetFirstChild());
    } else if (child->IsNodeOfName("model-data")) {
      for (DRUVXMLNode* data = child->GetFirstChild(); data != nullptr;
           data = data->GetNextSibling()) {
        const char* name = data->IsNode() ? data->GetAttributeValue("name") : nullptr;
        if (name != nullptr) declare(0, data, name, false);
      }
    } else if (const char* name = child->GetAttributeValue("name"); name != nullptr) {
      declare(0, child, name, false);
    }
    while (!frames.empty()) {
      auto& [scope, element] = frames.back();
      if (element == nullptr) {
        frames.pop_back();
        continue;
      }
      int container = scope;
      DRUVXMLNode* current = element;
      element = element->GetNextSibling();
      const char* name = current->IsNode() ? current->GetAttributeValue("name") : nullptr;
      if (name == nullptr) continue;
      int role = GetRole(current);
      bool isPrivate = role == PRIVATE || (role != PUBLIC && scopes_[container].isPrivate);
      if (current->IsNodeOfName("define-component")) {
        frames.emplace_back(open(container, current, name, isPrivate), current->GetFirstChild());
      } else {
        declare(container, current, name, isPrivate);
      }
    }
  }
  // The public names only tell a hidden private element from a public one.
  if (_HasPrivateElements()) {
    for (int kind = EVENT; kind <= PARAMETER; ++kind) {
      std::stable_sort(private_[kind].begin(), private_[kind].end(),
                       ByName<std::pair<std::string_view, int>>);
      std::sort(public_[kind].begin(), public_[kind].end());
    }
  } else {
    for (auto& names : public_) std::vector<std::string_view>().swap(names);
  }
  sorted_ = false;
}

// Stable: of two elements or containers of one name, the first is found.
void VORNNameResolver::_SortScopes() {
  if (sorted_) return;
  for (Scope& scope : scopes_) {
    std::stable_sort(scope.containers.begin(), scope.containers.end(),
                     ByName<std::pair<std::string_view, int>>);
    for (auto& elements : scope.elements) {
      std::stable_sort(elements.begin(), elements.end(),
                       [](const Element& a, const Element& b) { return a.name < b.name; });
    }
  }
  sorted_ = true;
}

// Were a container not the one declared next, the top of the document
// would stand for it, so that every container opened is closed.
void VORNNameResolver::EnterContainer(DRUVXMLNode* container) {
  bool declared = next_ < scopes_.size() && scopes_[next_].node == container;
  assert(declared && "containers are opened in the order they were declared");
  open_.push_back(declared ? static_cast<int>(next_++) : 0);
}

void VORNNameResolver::LeaveContainer() {
  assert(!open_.empty() && "a container left that was not entered");
  if (!open_.empty()) open_.pop_back();
}

bool VORNNameResolver::IsPrivateByDefault() const {
  return !open_.empty() && scopes_[open_.back()].isPrivate;
}

std::string VORNNameResolver::GetDefinedName(const char* name, bool isPrivate) const {
  if (!isPrivate || open_.empty()) return name;
  return Join(scopes_[open_.back()].path, name);
}

// An element of the container by that name, else a path through its
// components: the recursion goes one component deeper at each step.
VORNNameResolver::Found VORNNameResolver::_Find(int scope, std::string_view name, int kind) const {
  const Scope& container = scopes_[scope];
  const auto& elements = container.elements[kind];
  auto it = std::lower_bound(elements.begin(), elements.end(), name,
                             [](const Element& element, std::string_view key) { return element.name < key; });
  if (it != elements.end() && it->name == name) return {scope, &*it};
  for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1)) {
    const auto* inner = FindPair(container.containers, name.substr(0, dot));
    if (inner == nullptr) continue;
    Found found = _Find(inner->second, name.substr(dot + 1), kind);
    if (found.element != nullptr) return found;
  }
  return {};
}

VORNNameResolver::Found VORNNameResolver::_FindFromHere(int kind, std::string_view name) {
  if (scopes_.empty()) return {};
  _SortScopes();
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
    Found found = _Find(*it, name, kind);
    if (found.element != nullptr) return found;
  }
  return _Find(0, name, kind);
}

// Without private elements, an element found by its plain name is the
// public one of that name: only paths need looking up, and the containers'
// lists are sorted only when one is.
std::string VORNNameResolver::Resolve(int kind, const char* name) {
  if (!_HasPrivateElements() && std::strchr(name, '.') == nullptr) return name;
  Found found = _FindFromHere(kind, name);
  if (found.element == nullptr) return name;
  if (!found.element->isPrivate) return std::string(found.element->name);
  return Join(scopes_[found.scope].path, found.element->name);
}

bool VORNNameResolver::IsHidden(int kind, const char* name, std::string& paths,
                                std::string& containers) {
  const auto& privates = private_[kind];
  if (privates.empty()) return false;
  auto range = std::equal_range(privates.begin(), privates.end(), std::pair<std::string_view, int>(name, 0),
                                ByName<std::pair<std::string_view, int>>);
  if (range.first == range.second) return false;
  if (std::binary_search(public_[kind].begin(), public_[kind].end(), std::string_view(name))) return false;
  if (_FindFromHere(kind, name).element != nullptr) return false;
  paths.clear();
  containers.clear();
  for (auto it = range.first; it != range.second; ++it) {
    if (!paths.empty()) {
      paths += " or ";
      containers += " or ";
    }
    const std::string& path = scopes_[it->second].path;
    paths += Join(path, it->first);
    containers += path;
  }
  return true;
}
