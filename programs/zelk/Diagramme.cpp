#include "programs/zelk/Diagramme.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>
#include <map>
#include <type_traits>

namespace {

bool Vide(const uint64_t* cle, int mots) {
  for (int w = 0; w < mots; ++w) {
    if (cle[w] != 0) return false;
  }
  return true;
}

void Poser(uint64_t* cle, int bit) {
  cle[bit >> 6] |= uint64_t{1} << (bit & 63);
}

// Calls f(bit) for every bit of a & b.
template <class F>
void PourChaqueBit(const uint64_t* a, const uint64_t* b, int mots, F f) {
  for (int w = 0; w < mots; ++w) {
    for (uint64_t x = a[w] & b[w]; x != 0; x &= x - 1) f(w * 64 + std::countr_zero(x));
  }
}

std::size_t Hacher(const uint64_t* cle, int mots) {
  uint64_t h = 0x9e3779b97f4a7c15ULL;
  for (int w = 0; w < mots; ++w) {
    h = (h ^ cle[w]) * 0xff51afd7ed558ccdULL;
    h ^= h >> 32;
  }
  return static_cast<std::size_t>(h);
}

}  // namespace

Diagramme::Diagramme(const std::vector<std::vector<int>>& coupes, const std::vector<double>& probas,
                     long limiteOctets)
    : nombreNiveaux_(static_cast<int>(probas.size())), probas_(probas) {
  for (double p : probas_) {
    if (!(p >= 0 && p <= 1)) bornable_ = false;
  }

  // Suffixes, numbered by content: the suffixes of a cut set from its last
  // level up, each the first level in front of the one before.
  std::map<std::vector<int>, int> numeros;
  std::vector<std::vector<int>> contenus;
  std::vector<int> entieres;  // the suffix of each whole cut set
  for (const std::vector<int>& coupe : coupes) {
    if (coupe.empty()) {
      certain_ = true;
      continue;
    }
    int suite = -1;
    for (int j = static_cast<int>(coupe.size()) - 1; j >= 0; --j) {
      assert(coupe[j] >= 0 && coupe[j] < nombreNiveaux_);
      assert(j + 1 == static_cast<int>(coupe.size()) || coupe[j] < coupe[j + 1]);
      std::vector<int> suffixe(coupe.begin() + j, coupe.end());
      const auto [place, nouveau] = numeros.try_emplace(suffixe, static_cast<int>(contenus.size()));
      if (nouveau) {
        contenus.push_back(std::move(suffixe));
        premier_.push_back(coupe[j]);
        reste_.push_back(suite);
        probaSuffixe_.push_back(probas_[coupe[j]] * (suite < 0 ? 1.0 : probaSuffixe_[suite]));
      }
      suite = place->second;
    }
    entieres.push_back(suite);
  }
  const int nombreSuffixes = static_cast<int>(contenus.size());
  logComplement_.resize(nombreSuffixes);
  for (int s = 0; s < nombreSuffixes; ++s) logComplement_[s] = std::log1p(-probaSuffixe_[s]);
  mots_ = std::max(1, (nombreSuffixes + 63) / 64);
  utilise_.assign(nombreNiveaux_, 0);
  choisis_.reserve(nombreSuffixes);
  // Per node of the widest level: its set and mass in the two levels (8 W +
  // 8 bytes each), 16 bytes of hash table (at most four slots of 4 bytes
  // per node) and 21 bytes of Elaguer's arrays.
  limite_ = std::max(limiteOctets / (16L * mots_ + 53), 2L);

  strictSur_.assign(static_cast<std::size_t>(nombreSuffixes) * mots_, 0);
  for (int s = 0; s < nombreSuffixes; ++s) {
    for (int t = 0; t < nombreSuffixes; ++t) {
      if (contenus[s].size() < contenus[t].size() &&
          std::includes(contenus[t].begin(), contenus[t].end(), contenus[s].begin(),
                        contenus[s].end())) {
        Poser(&strictSur_[static_cast<std::size_t>(s) * mots_], t);
      }
    }
  }

  debutNiveau_.assign(nombreNiveaux_ + 1, 0);
  for (int s = 0; s < nombreSuffixes; ++s) ++debutNiveau_[premier_[s] + 1];
  for (int l = 0; l < nombreNiveaux_; ++l) debutNiveau_[l + 1] += debutNiveau_[l];
  parNiveau_.resize(nombreSuffixes);
  std::vector<int32_t> place(debutNiveau_.begin(), debutNiveau_.end() - 1);
  for (int s = 0; s < nombreSuffixes; ++s) parNiveau_[place[premier_[s]]++] = s;

  // The root: the whole cut sets, each held once, without those that hold
  // another.
  racine_.assign(mots_, 0);
  for (int s : entieres) Poser(racine_.data(), s);
  for (int s : entieres) {
    for (int w = 0; w < mots_; ++w) {
      racine_[w] &= ~strictSur_[static_cast<std::size_t>(s) * mots_ + w];
    }
  }

  // A lower bound of the union: its most probable cut set, or the first
  // two terms of the inclusion-exclusion sum, which for rare events is
  // nearly the union itself.
  if (bornable_) {
    std::vector<int> minimales;
    PourChaqueBit(racine_.data(), racine_.data(), mots_,
                  [&minimales](int s) { minimales.push_back(s); });
    double plusProbable = 0;
    double somme = 0;
    double paires = 0;
    for (std::size_t i = 0; i < minimales.size(); ++i) {
      const std::vector<int>& a = contenus[minimales[i]];
      plusProbable = std::max(plusProbable, probaSuffixe_[minimales[i]]);
      somme += probaSuffixe_[minimales[i]];
      for (std::size_t j = i + 1; j < minimales.size(); ++j) {
        // Probability that both hold: a's, times the events of b not in a.
        double produit = probaSuffixe_[minimales[i]];
        auto x = a.begin();
        for (int l : contenus[minimales[j]]) {
          while (x != a.end() && *x < l) ++x;
          if (x == a.end() || *x != l) produit *= probas_[l];
        }
        paires += produit;
      }
    }
    minorantInitial_ = std::max(plusProbable, somme - paires);
  }
}

void Diagramme::Ajouter(Niveau& suivant, const uint64_t* cle, double masse) {
  const std::size_t masqueTable = table_.size() - 1;
  std::size_t h = Hacher(cle, mots_) & masqueTable;
  for (; table_[h] >= 0; h = (h + 1) & masqueTable) {
    const uint64_t* autre = Cle(suivant, table_[h]);
    if (std::equal(cle, cle + mots_, autre)) {
      suivant.masses[table_[h]] += masse;
      return;
    }
  }
  const long i = suivant.nombre++;
  assert(static_cast<std::size_t>(suivant.nombre) <= suivant.masses.size());
  std::copy(cle, cle + mots_, &suivant.cles[i * mots_]);
  suivant.masses[i] = masse;
  table_[h] = static_cast<int32_t>(i);
}

int Diagramme::Parcourir(const uint64_t* cle, double& logTous, int& plusProbable) const {
  logTous = 0;
  plusProbable = -1;
  int suffixes = 0;
  PourChaqueBit(cle, cle, mots_, [&](int s) {
    logTous += logComplement_[s];
    if (plusProbable < 0 || probaSuffixe_[s] > probaSuffixe_[plusProbable]) plusProbable = s;
    ++suffixes;
  });
  return suffixes;
}

double Diagramme::LogMinorant(const uint64_t* cle, int plusProbable) {
  // The most probable suffix, then every suffix, in order, that shares no
  // event with those taken so far.
  double logDisjoints = 0;
  choisis_.clear();
  const auto prendre = [&](int s) {
    for (int t = s; t >= 0; t = reste_[t]) {
      if (utilise_[premier_[t]]) return;
    }
    for (int t = s; t >= 0; t = reste_[t]) utilise_[premier_[t]] = 1;
    choisis_.push_back(s);
    logDisjoints += logComplement_[s];
  };
  prendre(plusProbable);
  PourChaqueBit(cle, cle, mots_, [&](int s) {
    if (s != plusProbable) prendre(s);
  });
  for (int s : choisis_) {
    for (int t = s; t >= 0; t = reste_[t]) utilise_[premier_[t]] = 0;
  }
  return logDisjoints;
}

void Diagramme::Elaguer(Niveau& niveau, double allocation, long plafond) {
  const long n = niveau.nombre;
  // Within the budget, every node whose gap is at most the budget shared
  // equally among the nodes of the level is left; a node with one suffix
  // (gap 0) always is. The bounds here are quick: lo is the most probable
  // suffix, hi the min-cut upper bound 1 - prod(1 - p) over the suffixes
  // (valid for a union of cut sets over independent events), taken through
  // logarithms so that tiny probabilities keep their digits.
  const double seuil = bornable_ && allocation > 0 ? allocation / static_cast<double>(n) : 0;
  long laisses = 0;
  for (long i = 0; i < n; ++i) {
    elagues_[i] = 0;
    if (!bornable_) {
      // Out-of-range probabilities give meaningless bounds: such nodes are
      // left only for the limit, and last.
      minorants_[i] = 0;
      ecarts_[i] = std::numeric_limits<double>::infinity();
      continue;
    }
    double logTous;
    int plusProbable;
    const int suffixes = Parcourir(Cle(niveau, i), logTous, plusProbable);
    const double m = niveau.masses[i];
    const double lo = probaSuffixe_[plusProbable];
    minorants_[i] = m * lo;
    ecarts_[i] = suffixes == 1 ? 0.0 : m * std::max(-std::expm1(logTous) - lo, 0.0);
    if (!(ecarts_[i] >= 0)) ecarts_[i] = std::numeric_limits<double>::infinity();
    if (ecarts_[i] <= seuil) {
      elagues_[i] = 1;
      ecartBudget_ += ecarts_[i];
      ++laisses;
    }
  }

  // Then the smallest gaps, as many as the limit asks. Their lower bound is
  // raised to the union of suffixes that share no event (exact for those),
  // which narrows the gap they leave.
  if (plafond >= 0 && n - laisses > plafond) {
    ordre_.clear();
    for (long i = 0; i < n; ++i) {
      if (!elagues_[i]) ordre_.push_back(static_cast<int32_t>(i));
    }
    const long enTrop = n - laisses - plafond;
    std::nth_element(ordre_.begin(), ordre_.begin() + (enTrop - 1), ordre_.end(),
                     [this](int32_t a, int32_t b) { return ecarts_[a] < ecarts_[b]; });
    for (long j = 0; j < enTrop; ++j) {
      const int32_t i = ordre_[j];
      elagues_[i] = 1;
      if (bornable_) {
        double logTous;
        int plusProbable;
        Parcourir(Cle(niveau, i), logTous, plusProbable);
        const double lo = -std::expm1(LogMinorant(Cle(niveau, i), plusProbable));
        minorants_[i] = niveau.masses[i] * lo;
        ecarts_[i] = niveau.masses[i] * std::max(-std::expm1(logTous) - lo, 0.0);
      }
      ecartLimite_ += ecarts_[i];
    }
    laisses += enTrop;
    limiteAtteinte_ = true;
  }
  if (laisses == 0) return;

  // Sum the nodes left, then close the gaps they leave in the level.
  long gardes = 0;
  for (long i = 0; i < n; ++i) {
    if (elagues_[i]) {
      vrai_ += minorants_[i];
      continue;
    }
    if (gardes != i) {
      std::copy(Cle(niveau, i), Cle(niveau, i) + mots_, &niveau.cles[gardes * mots_]);
      niveau.masses[gardes] = niveau.masses[i];
    }
    ++gardes;
  }
  niveau.nombre = gardes;
}

void Diagramme::Preparer(Niveau& niveau, long nombre) {
  // The arrays grow by doubling, as far as the limit, and never shrink. What
  // they hold is not kept (the level is emptied, and Elaguer's arrays serve
  // one call at a time), so an array is given back before its larger
  // replacement is taken: the two never coexist.
  const auto reserver = [this, nombre](auto& tableau, std::size_t parNoeud) {
    const std::size_t voulu = static_cast<std::size_t>(nombre) * parNoeud;
    if (tableau.size() >= voulu) return;
    const std::size_t taille =
        std::max(voulu, std::min<std::size_t>(2 * tableau.size(), limite_ * parNoeud));
    std::remove_reference_t<decltype(tableau)>().swap(tableau);
    tableau.reserve(taille);
    tableau.resize(taille);
  };
  reserver(niveau.masses, 1);
  reserver(niveau.cles, mots_);
  reserver(ecarts_, 1);
  reserver(minorants_, 1);
  reserver(elagues_, 1);
  if (ordre_.capacity() < static_cast<std::size_t>(nombre)) {
    std::vector<int32_t>().swap(ordre_);
    ordre_.reserve(ecarts_.size());
  }
  niveau.nombre = 0;
}

Diagramme::Resultat Diagramme::Calculer(double precision, long limiteTravail) {
  vrai_ = 0;
  ecartBudget_ = 0;
  ecartLimite_ = 0;
  limiteAtteinte_ = false;
  largeurMaximale_ = 1;
  if (certain_) return {1.0, 1.0, false};

  Niveau* courant = &niveaux_[0];
  Niveau* suivant = &niveaux_[1];
  Preparer(*courant, 1);
  if (!Vide(racine_.data(), mots_)) {
    std::copy(racine_.begin(), racine_.end(), courant->cles.begin());
    courant->masses[0] = 1.0;
    courant->nombre = 1;
  }
  masque_.assign(mots_, 0);
  cle_.assign(mots_, 0);

  // The levels where some suffix starts, each a chance to bound nodes: the
  // budget left is shared among those still to come.
  int actifs = 0;
  for (int l = 0; l < nombreNiveaux_; ++l) actifs += debutNiveau_[l + 1] > debutNiveau_[l];
  long travailRestant = std::max(limiteTravail, 1L);
  long largeurElaguee = 0;  // nodes left by the last bounding
  int sansElagage = 0;      // levels developed since

  for (int k = 0; k < nombreNiveaux_ && courant->nombre > 0; ++k) {
    if (debutNiveau_[k + 1] == debutNiveau_[k]) continue;  // no node tests it
    travailRestant -= courant->nombre;

    std::fill(masque_.begin(), masque_.end(), 0);
    for (int j = debutNiveau_[k]; j < debutNiveau_[k + 1]; ++j)
      Poser(masque_.data(), parNiveau_[j]);
    const long nombre = courant->nombre;
    Preparer(*suivant, 2 * nombre);
    std::size_t taille = 4;
    while (taille < 4 * static_cast<std::size_t>(nombre)) taille *= 2;
    table_.assign(taille, -1);

    const double p = probas_[k];
    for (long i = 0; i < nombre; ++i) {
      const uint64_t* cle = Cle(*courant, i);
      const double m = courant->masses[i];
      bool teste = false;
      for (int w = 0; w < mots_; ++w) {
        cle_[w] = cle[w] & ~masque_[w];
        teste = teste || (cle[w] & masque_[w]) != 0;
      }
      if (!teste) {
        Ajouter(*suivant, cle, m);
        continue;
      }
      // False: the suffixes that start here are gone. A zero mass (p = 1)
      // is not carried.
      const double masseFaux = m * (1.0 - p);
      if (masseFaux != 0 && !Vide(cle_.data(), mots_)) Ajouter(*suivant, cle_.data(), masseFaux);

      // True: they lose their first variable; an empty one makes the union
      // certain, and the others absorb the suffixes that hold them.
      const double masseVrai = m * p;
      if (masseVrai == 0) continue;
      bool certain = false;
      PourChaqueBit(cle, masque_.data(), mots_, [&](int s) {
        if (reste_[s] < 0) {
          certain = true;
        } else {
          Poser(cle_.data(), reste_[s]);
        }
      });
      if (certain) {
        vrai_ += masseVrai;
        continue;
      }
      PourChaqueBit(cle, masque_.data(), mots_, [&](int s) {
        const uint64_t* sur = &strictSur_[static_cast<std::size_t>(reste_[s]) * mots_];
        for (int w = 0; w < mots_; ++w) cle_[w] &= ~sur[w];
      });
      Ajouter(*suivant, cle_.data(), masseVrai);
    }
    largeurMaximale_ = std::max(largeurMaximale_, suivant->nombre);

    --actifs;
    // The nodes kept are developed at the next level, each into at most
    // two: keep half the limit of memory, and no more than an equal share of
    // the developments left among the levels left. Bounding a level costs a
    // pass over every suffix of every node, so it is done only when the
    // level has doubled since the last time, or must shrink; the budget left
    // goes in equal shares to the levels since then and those to come.
    ++sansElagage;
    const long plafond = std::min(limite_ / 2, std::max(1L, travailRestant / std::max(actifs, 1)));
    if (suivant->nombre > 0 &&
        (suivant->nombre >= 2 * largeurElaguee || suivant->nombre > plafond)) {
      const double budget = precision * std::max(minorantInitial_, vrai_) - ecartBudget_;
      Elaguer(*suivant, budget * sansElagage / (actifs + sansElagage), plafond);
      largeurElaguee = suivant->nombre;
      sansElagage = 0;
    }
    std::swap(courant, suivant);
  }
  // Every suffix ends at some level, so no node outlives the last one.
  assert(courant->nombre == 0);
  return {vrai_, vrai_ + ecartBudget_ + ecartLimite_, limiteAtteinte_};
}
