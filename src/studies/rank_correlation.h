// Correlated draws by the Iman-Conover method: the values drawn for each
// input over all the samples of a case are put in another order, so that
// their rank correlations come close to the ones asked, while every input
// keeps exactly the values it drew (its own distribution). The order is a
// function of the seed and the case alone, so that a part of the samples
// (--shard), any number of threads and the run in one go agree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>
#include "records/extended_precision.h"

namespace pyrald {

// The standard normal quantile: Acklam's rational approximation refined by
// one Halley step on erfc, good to the last bits of a double.
ext normal_quantile(ext p);

// The lower Cholesky factor L of the k x k symmetric matrix a (row-major),
// a = L L^T, in place (the upper part left zero). Returns k when a is
// positive definite, otherwise the row (from 0) where it failed.
std::size_t cholesky(std::vector<ext>& a, std::size_t k);

// Reorders each column (the N values one input drew, sample by sample) so
// that the columns' rank correlations approach those of normal scores with
// the (Pearson) correlations target (k x k, positive definite, ones on its
// diagonal): rank correlation rho for 2 sin(pi rho / 6). keys[i][s]: the random key of sample s in
// column i, which orders the van der Waerden scores Phi^-1(r / (N + 1)) of
// that column before they are mixed by the factors of target and of the
// scores' own correlation. Fewer than three samples are left as they are.
void iman_conover(std::vector<std::vector<ext>>& columns, const std::vector<ext>& target,
                  const std::vector<std::vector<uint64_t>>& keys);

// Spearman's rank correlation of x and y (ties take their mean rank); 0 when
// either has no spread.
ext spearman(std::span<const ext> x, std::span<const ext> y);

}  // namespace pyrald
