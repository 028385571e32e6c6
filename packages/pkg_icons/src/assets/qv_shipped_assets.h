#pragma once
// The open-licensed assets this program ships, with their licence texts, for
// the about dialog's licence list.

#include <QString>

#include <vector>

struct QVShippedAsset {
    QString package;     // "lucide-static"
    QString version;     // "1.87.0"
    QString description; // what the program uses it for
    QString licenseText; // the package's licence file
};

std::vector<QVShippedAsset> qvShippedAssets();
