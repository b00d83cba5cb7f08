#include "report/engine/text/bidi.h"

#include <QList>

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace quittung::report {

bool hasRightToLeft(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x0590)
            continue;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}

std::vector<std::uint8_t> bidiLevels(const QString& text, bool rtl)
{
    const QList<uint> ucs4 = text.toUcs4();
    const auto n = static_cast<FriBidiStrIndex>(ucs4.size());
    std::vector<FriBidiChar> chars(ucs4.begin(), ucs4.end());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), FriBidiLevel(rtl ? 1 : 0));

    std::vector<std::uint8_t> result;
    result.reserve(std::size_t(text.size()));
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const auto level = std::uint8_t(std::clamp(int(levels[i]), 0, 125));
        result.push_back(level);
        if (chars[i] > 0xFFFF)
            result.push_back(level);
    }
    // A lone surrogate counts as one character to FriBidi as to QString::toUcs4().
    result.resize(std::size_t(text.size()), rtl ? 1 : 0);
    return result;
}

std::vector<int> visualOrder(const std::vector<std::uint8_t>& levels)
{
    std::vector<int> order(levels.size());
    std::iota(order.begin(), order.end(), 0);
    int highest = 0;
    int lowestOdd = 255;
    for (const std::uint8_t level : levels) {
        highest = std::max(highest, int(level));
        if (level % 2)
            lowestOdd = std::min(lowestOdd, int(level));
    }
    for (int level = highest; level >= lowestOdd; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (levels[std::size_t(order[i])] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < order.size() && levels[std::size_t(order[end])] >= level)
                ++end;
            std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(end));
            i = end;
        }
    }
    return order;
}

} // namespace quittung::report
