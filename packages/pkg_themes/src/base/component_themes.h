/*
 * Plain value structs, each grouping the optional look of one kind of component, which ThemeData
 * holds as fields. Every field starts absent, so a default-constructed struct overrides nothing
 * and the component keeps its own default. The defaulted operator== compares field by field,
 * nested optionals included, so two themes' component settings compare by value. StateColor is the
 * one type with behaviour of its own: resolve picks one of its colours for a component's current
 * state.
 */
#pragma once
// The component themes of a theme. Every field is optional: absent leaves the
// component's own default.

#include "pkg_themes/src/base/painting.h"

#include <Qt>

// A colour that may differ while pressed or disabled; normal answers the rest.
struct StateColor {
    // normal is optional too, so resolve can give absent when neither the matching state colour
    // nor normal is set.
    OptColor normal{};
    OptColor pressed{};
    OptColor disabled{};

    // Sets only normal: resolve falls through to normal whenever pressed and disabled are empty,
    // so c is used in every state.
    static StateColor all(const QColor& c) { return {c, std::nullopt, std::nullopt}; }
    // disabled first, then pressed, then normal; each falls back to normal.
    OptColor resolve(bool isPressed, bool isDisabled) const;
    friend bool operator==(const StateColor&, const StateColor&) = default;
};

struct IconThemeData {
    OptColor color{};
    std::optional<double> size{};
    std::optional<double> opacity{};
    friend bool operator==(const IconThemeData&, const IconThemeData&) = default;
};

struct ButtonStyle {
    // Two levels of absence: an absent StateColor sets nothing, and a present one can still
    // resolve to absent. ThemeStyle's buttonColours handles both by falling back to the scheme's
    // primary and onPrimary with value_or.
    std::optional<StateColor> backgroundColor{};
    std::optional<StateColor> foregroundColor{};
    std::optional<StateColor> iconColor{};
    // ThemeStyle resolves this with pressed or hover and mixes it into the background by its
    // alpha, so a fully transparent overlay changes nothing.
    std::optional<StateColor> overlayColor{};
    std::optional<EdgeInsets> padding{};
    // ThemeStyle reads only the top-left radius of the shape when it draws a plain push button;
    // with no shape, that button is fully rounded.
    std::optional<ShapeBorder> shape{};
    std::optional<BorderSide> side{};
    std::optional<Qt::CursorShape> mouseCursor{};
    friend bool operator==(const ButtonStyle&, const ButtonStyle&) = default;
};

struct AppBarThemeData {
    OptColor backgroundColor{};
    OptColor foregroundColor{};
    // optional<bool> keeps unset apart from an explicit false.
    std::optional<bool> centerTitle{};
    std::optional<double> toolbarHeight{};
    std::optional<double> elevation{};
    // Nested optionals: the icon theme may be absent, and each of its own fields may be absent as
    // well.
    std::optional<IconThemeData> iconTheme{};
    std::optional<IconThemeData> actionsIconTheme{};
    friend bool operator==(const AppBarThemeData&, const AppBarThemeData&) = default;
};

struct DialogThemeData {
    OptColor backgroundColor{};
    std::optional<ShapeBorder> shape{};
    friend bool operator==(const DialogThemeData&, const DialogThemeData&) = default;
};

struct DatePickerThemeData {
    OptColor backgroundColor{};
    std::optional<ShapeBorder> shape{};
    std::optional<StateColor> todayForegroundColor{};
    friend bool operator==(const DatePickerThemeData&, const DatePickerThemeData&) = default;
};

struct TooltipThemeData {
    std::optional<EdgeInsets> padding{};
    // Theme::paletteOf takes the tool-tip base colour from this decoration's colour and the text
    // colour from textStyle, falling back to the scheme's inverse surface colours when either is
    // missing.
    std::optional<BoxDecoration> decoration{};
    std::optional<TextStyle> textStyle{};
    friend bool operator==(const TooltipThemeData&, const TooltipThemeData&) = default;
};

struct SnackBarThemeData {
    OptColor backgroundColor{};
    std::optional<TextStyle> contentTextStyle{};
    friend bool operator==(const SnackBarThemeData&, const SnackBarThemeData&) = default;
};

struct FloatingActionButtonThemeData {
    OptColor backgroundColor{};
    OptColor foregroundColor{};
    std::optional<Qt::CursorShape> mouseCursor{};
    friend bool operator==(const FloatingActionButtonThemeData&, const FloatingActionButtonThemeData&) = default;
};

struct TabBarThemeData {
    OptColor indicatorColor{};
    OptColor labelColor{};
    OptColor unselectedLabelColor{};
    friend bool operator==(const TabBarThemeData&, const TabBarThemeData&) = default;
};

struct DrawerThemeData {
    OptColor backgroundColor{};
    std::optional<ShapeBorder> shape{};
    std::optional<double> width{};
    friend bool operator==(const DrawerThemeData&, const DrawerThemeData&) = default;
};

struct DividerThemeData {
    OptColor color{};
    std::optional<double> thickness{};
    std::optional<double> space{};
    friend bool operator==(const DividerThemeData&, const DividerThemeData&) = default;
};

struct PopupMenuThemeData {
    OptColor color{};
    OptColor surfaceTintColor{};
    friend bool operator==(const PopupMenuThemeData&, const PopupMenuThemeData&) = default;
};

struct InputDecorationThemeData {
    // optional<bool>, so leaving filled unset differs from turning filling off.
    std::optional<bool> filled{};
    OptColor fillColor{};
    std::optional<bool> isDense{};
    std::optional<EdgeInsets> contentPadding{};
    friend bool operator==(const InputDecorationThemeData&, const InputDecorationThemeData&) = default;
};

struct ListTileThemeData {
    OptColor tileColor{};
    OptColor textColor{};
    OptColor iconColor{};
    std::optional<bool> dense{};
    friend bool operator==(const ListTileThemeData&, const ListTileThemeData&) = default;
};
