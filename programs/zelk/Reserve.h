#pragma once
// A reserve of memory from which records are carved one after another and
// given back all at once.
//
// The quantifier makes many small records (events, cut sets, elements) whose
// lives end together: the records read from the file live until the program
// ends, and the records of the copied list of first cut sets live exactly as
// long as that list.
// A reserve hands out pieces of larger blocks and frees the blocks in one
// step, either through Vider or when the reserve is destroyed.
//
// Contracts:
// - Prendre(taille) returns `taille` bytes aligned for any fundamental type;
//   they stay valid, and at the same address, until Vider or destruction.
// - Nouveau<T>() returns a value-initialised T carved from the reserve. T must
//   be trivially destructible: no destructor is ever run on it.
// - A reserve owns its blocks: it can be moved, not copied.
// - Memory exhaustion ends the program through std::bad_alloc, like new.

#include <cstddef>
#include <new>
#include <type_traits>

class Reserve {
 public:
  Reserve() = default;
  ~Reserve();
  Reserve(const Reserve&) = delete;
  Reserve& operator=(const Reserve&) = delete;
  Reserve(Reserve&& autre) noexcept;
  Reserve& operator=(Reserve&& autre) noexcept;

  void* Prendre(std::size_t taille);

  template <class T>
  T* Nouveau() {
    static_assert(std::is_trivially_destructible_v<T>, "a reserve never runs destructors");
    return new (Prendre(sizeof(T))) T{};
  }

  // Gives every block back; every piece handed out so far becomes invalid.
  void Vider();

 private:
  struct Bloc {
    Bloc* precedent;
    std::size_t capacite;  // bytes usable after the header
    std::size_t utilises;  // bytes already handed out
  };

  static std::size_t Arrondir(std::size_t taille);
  static char* Debut(Bloc* bloc);

  Bloc* courant_ = nullptr;
  std::size_t prochaineCapacite_ = 4096;
};
