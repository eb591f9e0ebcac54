// Picture-folder page: "Procurar..." with the warning about a folder that
// holds no picture, and the interval options.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "window/form1_model.h"

namespace vistrel {

namespace {

// Lone carriage returns and no full stop at the end: the message as users
// have always seen it.
constexpr char kNoPicturesWarning[] =
    "N\xC3\xA3o h\xC3\xA1 arquivos de imagem na pasta especificada.\r\r"
    "Voc\xC3\xAA deve copiar arquivos de imagem para esta pasta ou selecionar uma pasta que "
    "contenha arquivos de imagem para que o Vistrel possa funcionar";

}  // namespace

void Form1Model::Command2Click(Platform& platform) {
  Note("Command2 Click");
  // A copy: the window may be closed, and the hook reset, while the chooser is open.
  const auto browse = ChooseFolder;
  // Always opens on the first drive's root, whatever the field holds.
  const std::string chosen = browse ? browse("c:\\", "Pastas") : std::string();
  if (chosen.empty()) return;  // cancelled
  text1_ = chosen;
  // The same listing the change run picks from; one that cannot be listed
  // gives the change run nothing to pick either.
  const auto pictures = platform.ListPictures(chosen);
  if (!pictures || pictures->empty())
    platform.ShowMessage(kNoPicturesWarning, MsgButtons::Ok);
}

void Form1Model::SelectOptTrocar(int i) {
  if (i < 1 || i > 3 || optTrocar_ == i) return;
  optTrocar_ = i;
  OPTTrocarClick(i);
}

void Form1Model::UserClickOPTTrocar(int i) { SelectOptTrocar(i); }

void Form1Model::OPTTrocarClick(int i) {
  Note("OPTTrocar Click " + std::to_string(i));
  FocusReturn();
}

}  // namespace vistrel
