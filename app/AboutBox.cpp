/*
 * Builds the whole about dialog in its constructor: a sunken panel with the program name in large
 * bold type above the version, and a centred OK button that closes the dialog as accepted. The
 * widgets are children of the dialog or the panel, so Qt deletes them with it, and the public
 * pointers must not be used after that.
 */
#include "app/AboutBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dz {
namespace {

constexpr int kProductNamePointSize = 16;
constexpr int kPanelMinimumWidth = 240;

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  auto* layout = new QVBoxLayout(this);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(24, 16, 24, 16);
  panel->setMinimumWidth(kPanelMinimumWidth);
  ProductName = new QLabel(QStringLiteral("Kavro"), panel);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  QFont nameFont = ProductName->font();
  nameFont.setPointSize(kProductNamePointSize);
  nameFont.setBold(true);
  ProductName->setFont(nameFont);
  // Until the language table runs at the first activation, the label shows
  // the version the window was designed with.
  Version = new QLabel(QStringLiteral("Version 2.8"), panel);
  Version->setObjectName(QStringLiteral("Version"));
  panelLayout->addWidget(ProductName);
  panelLayout->addWidget(Version);
  panelLayout->addStretch(1);
  layout->addWidget(panel);

  // Equal stretches on both sides keep the button centred whatever its caption's width.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  row->addWidget(OKButton);
  row->addStretch(1);
  layout->addLayout(row);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  // The dialog is held at the size its contents ask for, so the user cannot resize it and a longer
  // version text makes it grow.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace dz
