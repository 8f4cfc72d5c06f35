#pragma once

class QPaintDevice;

namespace kit {

// Reports are designed in millimetres and laid out in report units of 1/96 inch: the scale at
// which QTextDocument measures the indents and spacing of the program's rich texts, so that a
// stored text prints as the editors show it. Fonts are given in points as everywhere.
inline constexpr double reportUnitsPerInch = 96.0;

inline constexpr double reportUnitsFromMm(double millimetres)
{
    return millimetres * reportUnitsPerInch / 25.4;
}

inline constexpr double reportUnitsFromPoints(double points)
{
    return points * reportUnitsPerInch / 72.0;
}

inline constexpr double mmFromReportUnits(double units)
{
    return units * 25.4 / reportUnitsPerInch;
}

// The device every report text is laid out for: 96 dots per inch whatever the screen, so a
// report breaks its lines and pages alike in the preview, on paper and in a PDF. Text is laid
// out with design metrics and without hinting, so it scales to any of them unchanged.
QPaintDevice *reportLayoutDevice();

} // namespace kit
