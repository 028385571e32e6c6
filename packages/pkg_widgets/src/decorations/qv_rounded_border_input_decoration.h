#pragma once
// The frame of a labelled input in one colour, adapted to the theme found at
// the context: in a dark theme the general border is near white and the label
// light grey.

#include <QColor>
#include <QString>

class QWidget;

struct QVInputBorder {
    QColor color;
    double radius = 5;
    double width = 1; // the toolkit's default border width
};

struct QVInputDecoration {
    QString labelText;
    QColor labelColor;
    double labelFontSize = 14;
    QVInputBorder enabledBorder;
    // Used for the states without a border of their own (focused, disabled, error).
    QVInputBorder border;
};

QVInputBorder QVRoundedBorderInput(const QColor& color);
QVInputDecoration QVRoundedBorderInputDecoration(const QColor& color, const QWidget* context, const QString& label);
