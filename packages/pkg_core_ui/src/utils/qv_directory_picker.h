#pragma once
// The choose-folder dialog, asynchronous, behind a small interface so tests can fake it.

#include <QString>
#include <functional>
#include <optional>

class QObject;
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
    using Answer = std::function<void(std::optional<QString> chosen)>;
    // Shows a folder dialog at the initial folder without waiting for it;
    // answer gets the folder, or nothing when cancelled. Throws when the
    // dialog cannot be shown.
    using Dialog = std::function<void(QWidget* parent, const QString& initialFolder, Answer answer)>;
    using Done = std::function<void(const QVDirectoryPickerResult& result)>;

    // Logs and opens the dialog, then returns at once: no nested event loop
    // runs meanwhile. done gets the result later, only while caller lives.
    // A dialog that fails to open is logged at SEVERE and the error passed on.
    static void pick(const QString& initialFolder, const QObject* caller, Done done, QWidget* parent = nullptr);

    // Replaces the native dialog (tests); an empty function restores it.
    static void setDialog(Dialog dialog);
};
