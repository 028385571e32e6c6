#pragma once
// The native choose-folder dialog behind a small interface, so tests can fake it.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

class QVDirectoryPickerResult {
public:
    QVDirectoryPickerResult() = default;
    explicit QVDirectoryPickerResult(std::optional<QString> path) : m_path(std::move(path)) {}

    static const QVDirectoryPickerResult& empty();

    const std::optional<QString>& path() const { return m_path; }
    bool isEmpty() const { return !m_path || m_path->isEmpty(); }
    bool isNotEmpty() const { return !isEmpty(); }
    // The chosen folder. Throws std::logic_error on an empty result: ask isNotEmpty first.
    QString directory() const;

private:
    std::optional<QString> m_path;
};

class QVDirectoryPicker {
public:
    // Shows a folder dialog at the initial folder; nothing when cancelled.
    using Dialog = std::function<std::optional<QString>(QWidget* parent, const QString& initialFolder)>;

    // Logs, opens the dialog, and passes a dialog failure on after logging it at SEVERE.
    static QVDirectoryPickerResult pick(const QString& initialFolder, QWidget* parent = nullptr);

    // Replaces the native dialog (tests); an empty function restores it.
    static void setDialog(Dialog dialog);
};
