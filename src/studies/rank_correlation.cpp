/*
 * Reorders the values of several columns so that their rank correlations approach a target, and
 * measures rank correlation. iman_conover gives each column normal scores from normal_quantile in
 * the order of its random keys, uses pearson and cholesky to replace the scores' own correlation
 * with the target's, then deals each column's sorted values out in the order of the mixed scores.
 * spearman is pearson applied to mean ranks. Sorts of sample indexes break ties by index, so equal
 * input gives equal order.
 */
#include "studies/rank_correlation.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// The order of a column's samples by value, ties by sample: a total order,
// so that every run sorts alike.
std::vector<std::size_t> order_by(std::span<const ext> v) {
  std::vector<std::size_t> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b] || (v[a] == v[b] && a < b); });
  return order;
}

// Each value's rank from 1, ties taking their mean rank.
std::vector<ext> mean_ranks(std::span<const ext> x) {
  const std::size_t n = x.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return x[a] < x[b] || (x[a] == x[b] && a < b); });
  std::vector<ext> rank(n);
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i;
    while (j + 1 < n && x[order[j + 1]] == x[order[i]]) ++j;
    // Positions i to j hold equal values and share the mean of ranks i + 1 to j + 1: for 5, 7, 7,
    // 9 the two sevens have i = 1 and j = 2, so both get 3 / 2 + 1 = 2.5.
    const ext r = (static_cast<ext>(i) + static_cast<ext>(j)) / ext(2.0) + ext(1.0);
    for (std::size_t t = i; t <= j; ++t) rank[order[t]] = r;
    i = j + 1;
  }
  return rank;
}

ext pearson(std::span<const ext> x, std::span<const ext> y) {
  const std::size_t n = x.size();
  ext mx = 0, my = 0;
  for (std::size_t i = 0; i < n; ++i) mx += x[i], my += y[i];
  mx /= static_cast<ext>(n), my /= static_cast<ext>(n);
  ext sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  // A column without spread would divide by zero, so it counts as uncorrelated.
  return sxx > 0 && syy > 0 ? sxy / ext_sqrt(sxx * syy) : ext(0.0);
}

}  // namespace

// p must lie strictly between 0 and 1, since the tails take the logarithm of p or of 1 - p. The
// middle formula works in p - 0.5, each tail in the square root of -2 ln of its distance from the
// end; the upper tail reuses the lower one's coefficients with the sign turned.
ext normal_quantile(ext p) {
  static PYRALD_EXT_CONSTEXPR ext a[] = {-PYRALD_EXT_LITERAL(3.969683028665376e+01), PYRALD_EXT_LITERAL(2.209460984245205e+02), -PYRALD_EXT_LITERAL(2.759285104469687e+02),
                                      PYRALD_EXT_LITERAL(1.383577518672690e+02),  -PYRALD_EXT_LITERAL(3.066479806614716e+01), PYRALD_EXT_LITERAL(2.506628277459239e+00)};
  static PYRALD_EXT_CONSTEXPR ext b[] = {-PYRALD_EXT_LITERAL(5.447609879822406e+01), PYRALD_EXT_LITERAL(1.615858368580409e+02), -PYRALD_EXT_LITERAL(1.556989798598866e+02),
                                      PYRALD_EXT_LITERAL(6.680131188771972e+01),  -PYRALD_EXT_LITERAL(1.328068155288572e+01)};
  static PYRALD_EXT_CONSTEXPR ext c[] = {-PYRALD_EXT_LITERAL(7.784894002430293e-03), -PYRALD_EXT_LITERAL(3.223964580411365e-01), -PYRALD_EXT_LITERAL(2.400758277161838e+00),
                                      -PYRALD_EXT_LITERAL(2.549732539343734e+00), PYRALD_EXT_LITERAL(4.374664141464968e+00),  PYRALD_EXT_LITERAL(2.938163982698783e+00)};
  static PYRALD_EXT_CONSTEXPR ext d[] = {PYRALD_EXT_LITERAL(7.784695709041462e-03), PYRALD_EXT_LITERAL(3.224671290700398e-01), PYRALD_EXT_LITERAL(2.445134137142996e+00),
                                      PYRALD_EXT_LITERAL(3.754408661907416e+00)};
  PYRALD_EXT_CONSTEXPR ext low = PYRALD_EXT_LITERAL(0.02425);
  ext x;
  if (p < low) {
    const ext q = ext_sqrt(-2 * ext_log(p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  } else if (p <= 1 - low) {
    const ext q = p - ext(0.5), r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  } else {
    const ext q = ext_sqrt(-2 * ext_log(1 - p));
    x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  }
  // e is the error of the estimate as a probability, and u is that error divided by the normal
  // density at x, the Newton step; the return line adds the second-order correction.
  const ext e = ext(0.5) * ext_erfc(-x / ext_sqrt(ext(2.0))) - p;
  const ext u = e * ext_sqrt(2 * PYRALD_EXT_LITERAL(3.14159265358979323846264338327950288)) * ext_exp(x * x / 2);
  return x - u / (1 + x * u / 2);
}

std::size_t cholesky(std::vector<ext>& a, std::size_t k) {
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      // Rows above i and the earlier entries of row i are already factored, so their products are
      // taken off first. For the matrix 1, 0.5, 0.5, 1 the second row becomes 0.5 and sqrt(0.75).
      ext s = a[i * k + j];
      for (std::size_t t = 0; t < j; ++t) s -= a[i * k + t] * a[j * k + t];
      if (i == j) {
        // The negated test makes a NaN pivot fail too; on failure the matrix stays partly
        // factored.
        if (!(s > PYRALD_EXT_LITERAL(1e-12))) return i;
        a[i * k + i] = ext_sqrt(s);
      } else {
        a[i * k + j] = s / a[j * k + j];
      }
    }
    for (std::size_t j = i + 1; j < k; ++j) a[i * k + j] = 0;
  }
  return k;
}

void iman_conover(std::vector<std::vector<ext>>& columns, const std::vector<ext>& target,
                  const std::vector<std::vector<uint64_t>>& keys) {
  const std::size_t k = columns.size();
  if (k < 2) return;
  const std::size_t n = columns.front().size();
  if (n < 3) return;
  std::vector<ext> scores(n);
  // Dividing by n + 1 keeps p off 0 and 1: n = 3 gives 0.25, 0.5 and 0.75.
  for (std::size_t r = 0; r < n; ++r)
    scores[r] = normal_quantile(static_cast<ext>(r + 1) / static_cast<ext>(n + 1));
  // The scores of each column in the order of its keys.
  std::vector<std::vector<ext>> z(k, std::vector<ext>(n));
  for (std::size_t i = 0; i < k; ++i) {
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    const std::vector<uint64_t>& key = keys[i];
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return key[a] < key[b] || (key[a] == key[b] && a < b); });
    for (std::size_t t = 0; t < n; ++t) z[i][order[t]] = scores[t];
  }
  // Their own correlation T = Q Q^T is taken out, the target's C = P P^T put in: z* = P Q^-1 z.
  std::vector<ext> q(k * k), p = target;
  for (std::size_t i = 0; i < k; ++i)
    for (std::size_t j = 0; j < k; ++j) q[i * k + j] = i == j ? ext(1.0) : pearson(z[i], z[j]);
  // When the scores' own correlation cannot be factored, q is only partly reduced, so the division
  // by it is skipped and the scores are mixed as they are.
  const bool take_out = cholesky(q, k) == k;
  cholesky(p, k);
  std::vector<ext> y(k);
  std::vector<std::vector<ext>> mixed(k, std::vector<ext>(n));
  for (std::size_t s = 0; s < n; ++s) {
    for (std::size_t i = 0; i < k; ++i) {  // y = Q^-1 z (forward substitution)
      ext v = z[i][s];
      if (take_out) {
        for (std::size_t t = 0; t < i; ++t) v -= q[i * k + t] * y[t];
        v /= q[i * k + i];
      }
      y[i] = v;
    }
    // P is lower triangular, so column i mixes columns 0 to i; column 0, with a one at the head of
    // both factors, keeps the order of its keys.
    for (std::size_t i = 0; i < k; ++i) {
      ext v = 0;
      for (std::size_t t = 0; t <= i; ++t) v += p[i * k + t] * y[t];
      mixed[i][s] = v;
    }
  }
  // Each column's values, sorted, go to the samples in the order of the mixed scores.
  for (std::size_t i = 0; i < k; ++i) {
    // Sorting a copy changes only the places of the values, not the values: 9, 4, 6 with mixed
    // scores 0.2, -0.5, 1.1 becomes 6, 4, 9.
    std::vector<ext> sorted = columns[i];
    std::sort(sorted.begin(), sorted.end());
    const std::vector<std::size_t> order = order_by(mixed[i]);
    for (std::size_t t = 0; t < n; ++t) columns[i][order[t]] = sorted[t];
  }
}

ext spearman(std::span<const ext> x, std::span<const ext> y) {
  if (x.size() < 2) return 0;
  const std::vector<ext> rx = mean_ranks(x), ry = mean_ranks(y);
  return pearson(rx, ry);
}

}  // namespace pyrald
