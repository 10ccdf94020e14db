#include "programs/zelk/Reserve.h"

#include <cstdlib>
#include <utility>

namespace {

// Blocks start small, because most lists are small (the copy of the first
// cut sets holds at most a few hundred records), and double up to this size
// so that a long file does not cost one allocation per record.
constexpr std::size_t kCapaciteMaximale = std::size_t{1} << 20;
constexpr std::size_t kAlignement = alignof(std::max_align_t);

}  // namespace

Reserve::~Reserve() {
  Vider();
}

Reserve::Reserve(Reserve&& autre) noexcept
    : courant_(std::exchange(autre.courant_, nullptr)),
      prochaineCapacite_(std::exchange(autre.prochaineCapacite_, 4096)) {}

Reserve& Reserve::operator=(Reserve&& autre) noexcept {
  if (this != &autre) {
    Vider();
    courant_ = std::exchange(autre.courant_, nullptr);
    prochaineCapacite_ = std::exchange(autre.prochaineCapacite_, 4096);
  }
  return *this;
}

std::size_t Reserve::Arrondir(std::size_t taille) {
  return (taille + kAlignement - 1) / kAlignement * kAlignement;
}

char* Reserve::Debut(Bloc* bloc) {
  // The header is rounded up so that the first piece is aligned too.
  return reinterpret_cast<char*>(bloc) + Arrondir(sizeof(Bloc));
}

void* Reserve::Prendre(std::size_t taille) {
  taille = Arrondir(taille == 0 ? 1 : taille);
  if (courant_ == nullptr || courant_->capacite - courant_->utilises < taille) {
    std::size_t capacite = prochaineCapacite_;
    if (capacite < taille) capacite = taille;
    if (prochaineCapacite_ < kCapaciteMaximale) prochaineCapacite_ *= 2;
    void* memoire = std::malloc(Arrondir(sizeof(Bloc)) + capacite);
    if (memoire == nullptr) throw std::bad_alloc();
    Bloc* bloc = static_cast<Bloc*>(memoire);
    bloc->precedent = courant_;
    bloc->capacite = capacite;
    bloc->utilises = 0;
    courant_ = bloc;
  }
  char* piece = Debut(courant_) + courant_->utilises;
  courant_->utilises += taille;
  return piece;
}

void Reserve::Vider() {
  while (courant_ != nullptr) {
    Bloc* precedent = courant_->precedent;
    std::free(courant_);
    courant_ = precedent;
  }
  prochaineCapacite_ = 4096;
}
