#pragma once

#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

namespace lanmo::feedback {

// The file dialog that picks a picture to attach: every picture format the
// toolkit reads, its list in the program's language (dates too) and its
// columns as wide as what they show.
std::unique_ptr<QFileDialog> MakePictureDialog(QWidget* parent);

// Runs it; the chosen path, or empty when the user cancels.
QString RunPictureDialog(QWidget* parent);

} // namespace lanmo::feedback
