#pragma once
// The package registry's base address, configurable by an environment file
// found in the working folder or any folder above it.

#include <QString>

#include <functional>
#include <optional>

// The built-in default (the PUBLISH_TO build setting).
QString defaultRegistryAddress();

// PUBLISH_TO from the nearest file named `fileName` in workingFolder (links
// followed) or a folder above it, each reached through ".." of the one below,
// not by its path. Without such a file or value: the default. A value that is
// no absolute http(s) address with a host (an empty text in JSON too) gives
// an empty text, which means no registry at all: callers make no request
// (the usage record names the user and host, so it must never go to a
// registry nobody chose). Whatever stands by that name is the file found, a
// link that leads nowhere too. Throws SettingsFileException when looking the
// name up fails for another reason than that nothing is there (not allowed,
// an input/output error), or when the file is no regular file (it is not
// opened) or a link that leads nowhere, belongs to neither the user the
// program runs as nor root, or may be written by every user (a link by that
// name must belong to one of them too), cannot be opened or read, keeps
// changing while it is read (what is opened must be what the search saw by
// the name: the search is made again, a few times at most), is larger
// than 1 MiB, or in JSON form (its first character past blanks and a
// byte-order mark is "{") is no whole JSON object or nests more than 64
// levels; the message names the file, by its path as far as the system can
// name it, never its content. A file is read once and read again only when it
// has changed, or when opening or reading it failed (it may for a moment); a
// read that fails partway is a failed read, and nothing of it is used.
QString stringFromEnvironment(const QString& fileName, const QString& workingFolder);
// The same from the folder the program runs in.
QString stringFromEnvironment(const QString& fileName);

// stringFromEnvironment("torvak_qv.env"), computed once per thread; empty
// means: send nothing.
const QString& kKravixHostedUrl();

// `key` from the nearest `fileName` at or above workingFolder: in JSON form the
// text as written, empty too, save that each run of two or more white-space
// characters in the file reads as one blank; nothing when there is no such
// file or key, or when a key=value line leaves it empty.
// Throws SettingsFileException as stringFromEnvironment does.
std::optional<QString> valueFromEnvironment(const QString& fileName, const QString& key, const QString& workingFolder);

// A setting of the deployment from "torvak_qv.env" in the folder the program
// runs in or above it (mail host, mail addresses, ...); looked up at each
// call, so a changed file counts.
std::optional<QString> deploymentSetting(const QString& key);

// Decodes the deployment's "torvak_qv.env", if there is one; throws
// SettingsFileException when it cannot be read or decoded.
void checkDeploymentSettings();

namespace detail {
// For tests: called on this thread just before the settings file is opened,
// after the search looked at what stands by its name. Empty: nothing runs.
void setBeforeSettingsFileOpens(std::function<void()> hook);
// For tests: called on this thread when the settings file is to be read, as
// nothing kept of it serves: after the search found it and what the name
// leads to was looked at for what is kept, before the file is opened.
void setBeforeSettingsFileLookedAt(std::function<void()> hook);
// For tests: called on this thread with the settings file's descriptor once
// it is opened and judged, before it is read.
void setBeforeSettingsFileRead(std::function<void(int descriptor)> hook);
} // namespace detail
