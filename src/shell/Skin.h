#pragma once

#include <QProxyStyle>

// The program's own look, applied to the application as a whole so that every window it opens
// afterwards is painted the same way: a warm button-face palette, a calm blue highlight and
// softly rounded gradient buttons over Fusion's metrics.
class Skin : public QProxyStyle
{
    Q_OBJECT

public:
    Skin();

    // Makes the skin the application's style; call once, before the first window is created.
    static void install();

    QPalette standardPalette() const override;
    void polish(QPalette &palette) override;
    using QProxyStyle::polish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};
