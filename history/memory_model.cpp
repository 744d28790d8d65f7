// The memory model of one basic fact.
#include "history/memory_model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace numerate::history {

namespace {

// The published default weights of FSRS 4.5, fitted to some hundred million reviews of
// many learners. They are the model's priors; a player's own answers then move each fact's
// stability and difficulty. w0..w3: the first stability by grade (again, hard, good, easy),
// in days; w4, w5: the first difficulty; w6, w7: how a grade moves the difficulty and how
// fast it returns to the mean; w8..w10: how a success grows the stability (with the
// difficulty, with the stability itself, with how much had been forgotten); w11..w14: the
// stability after a lapse; w15, w16: the factors of a hard and an easy success.
constexpr std::array<double, 17> w = {0.4872, 1.4003, 3.7145, 13.8206, 5.1618, 1.2298,
                                      0.8975, 0.031,  1.6474, 0.1367,  1.0461, 2.1072,
                                      0.0793, 0.3246, 1.587,  0.2272,  2.8755};
constexpr double kFactor = 19.0 / 81.0;
constexpr double kDecay = -0.5;
constexpr double kDayMs = 86'400'000.0;
// Answers this soon after the one before are recalled from short-term memory: they say
// nothing about forgetting, so the fit leaves them out.
constexpr Millis kMinGap = 4 * 3'600'000;
// A lapse never leaves less than about a quarter of an hour.
constexpr double kMinStability = 0.01;

// The FSRS grade number (1 again, 2 hard, 3 good, 4 easy) a grade moves the difficulty by.
int Rating(Grade g) {
    switch (g) {
        case Grade::Again:
            return 1;
        case Grade::Slow:
        case Grade::Picked:
            return 2;
        case Grade::Good:
            return 3;
        case Grade::Easy:
            return 4;
    }
    return 1;
}

double ClampDifficulty(double d) {
    return std::clamp(d, 1.0, 10.0);
}

double FirstDifficulty(int rating) {
    return ClampDifficulty(w[4] - (rating - 3) * w[5]);
}

double FirstStability(Grade g) {
    switch (g) {
        case Grade::Again:
        case Grade::Slow:
            return w[0];
        case Grade::Picked:
            return w[1];
        case Grade::Good:
            return w[2];
        case Grade::Easy:
            return w[3];
    }
    return w[0];
}

double RetrievabilityAfter(double days, double stability) {
    if (stability <= 0) return 0;
    return std::pow(1.0 + kFactor * std::max(0.0, days) / stability, kDecay);
}

}  // namespace

Grade GradeOf(const FactAnswer& a, double fluencySeconds) {
    if (!a.correct || !a.seconds) return Grade::Again;
    if (*a.seconds > fluencySeconds) return Grade::Slow;
    if (!a.typed) return Grade::Picked;
    return *a.seconds <= fluencySeconds / 3 ? Grade::Easy : Grade::Good;
}

double Retrievability(const Memory& m, Millis at) {
    if (m.answers == 0) return 0;
    return RetrievabilityAfter(static_cast<double>(at - m.last) / kDayMs, m.stability * m.scale);
}

Memory Update(const Memory& before, const FactAnswer& answer, double fluencySeconds) {
    const Grade g = GradeOf(answer, fluencySeconds);
    const int rating = Rating(g);
    Memory m = before;
    ++m.answers;
    m.lastGrade = g;
    // Answers arrive oldest first; one stamped before the last (a clock set back) counts
    // as given at the same moment.
    const Millis at = std::max(answer.asked, before.last);
    m.last = at;
    if (before.answers == 0) {
        m.stability = FirstStability(g);
        m.difficulty = FirstDifficulty(rating);
        return m;
    }
    const double s = before.stability, d = before.difficulty;
    const double r =
        RetrievabilityAfter(static_cast<double>(at - before.last) / kDayMs, s * before.scale);
    m.difficulty =
        ClampDifficulty(w[7] * FirstDifficulty(3) + (1 - w[7]) * (d - w[6] * (rating - 3)));
    if (IsSuccess(g)) {
        const double factor = g == Grade::Picked ? w[15] : g == Grade::Easy ? w[16] : 1.0;
        m.stability = s * (std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) *
                               (std::exp(w[10] * (1 - r)) - 1) * factor +
                           1);
    } else {
        const double lapse =
            w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp(w[14] * (1 - r));
        // A lapse never makes a fact more stable than it was.
        m.stability = std::max(kMinStability, std::min(lapse, s));
        // A right answer after the time is a milder lapse: it keeps part of what it had.
        if (g == Grade::Slow) m.stability = std::max(m.stability, std::min(s, w[0]));
    }
    return m;
}

Memory Fold(std::span<const FactAnswer> answers, double fluencySeconds, double scale) {
    Memory m;
    m.scale = scale;
    for (const FactAnswer& a : answers) m = Update(m, a, fluencySeconds);
    return m;
}

double FitScale(std::span<const std::vector<FactAnswer>> facts, double fluencySeconds) {
    // Each fact's latest answers only, so the fit costs the same for any history.
    constexpr size_t kLatest = 16;
    // The prior: a normal on log2 of the factor around 0, worth about a dozen answers.
    constexpr double kPrior = 2.0;
    auto score = [&](double e) {
        const double scale = std::exp2(e);
        double sum = -kPrior * e * e;
        for (const std::vector<FactAnswer>& answers : facts) {
            Memory m;
            m.scale = scale;
            const size_t from = answers.size() > kLatest ? answers.size() - kLatest : 0;
            for (size_t i = from; i < answers.size(); ++i) {
                const FactAnswer& a = answers[i];
                if (m.answers > 0 && a.asked - m.last >= kMinGap) {
                    const double r = std::clamp(Retrievability(m, a.asked), 1e-4, 1 - 1e-4);
                    sum += IsSuccess(GradeOf(a, fluencySeconds)) ? std::log(r) : std::log(1 - r);
                }
                m = Update(m, a, fluencySeconds);
            }
        }
        return sum;
    };
    // Powers of two from a sixteenth to four, then half a power either side of the best.
    double best = 0, bestScore = score(0);
    for (double e = -4; e <= 2; e += 1) {
        if (e == 0) continue;
        if (const double v = score(e); v > bestScore) bestScore = v, best = e;
    }
    const double coarse = best;
    for (double e : {coarse - 0.5, coarse + 0.5})
        if (const double v = score(e); v > bestScore) bestScore = v, best = e;
    return std::exp2(best);
}

Millis DueAt(const Memory& m) {
    if (m.answers == 0) return 0;
    // R(t) = target  <=>  t = S ((target ^ (1 / C)) - 1) / F; for 0.9 that is S itself.
    const double days = m.stability * (std::pow(kTargetRecall, 1.0 / kDecay) - 1) / kFactor;
    return m.last + static_cast<Millis>(days * kDayMs);
}

}  // namespace numerate::history
