// Identifiers of Form1's controls, by kind. The real controls use them as
// their Windows control IDs; the painted ones (labels, images) as their name
// in the layout table. Arrays count from 1: FIRST + index - 1.
#pragma once

namespace vistrel {

// Containers: the pages, the frames inside them and the marker bar.
inline constexpr int IDP_PIC_FIRST = 201;  // Pic(1) .. Pic(4)
inline constexpr int IDP_FRAME1 = 211;     // interval options, page 1
inline constexpr int IDP_FRAME2 = 212;     // textures, page 3
inline constexpr int IDP_FRAME4 = 214;     // About, page 4
inline constexpr int IDP_FRAME5 = 215;     // position options, page 2
inline constexpr int IDP_PICTURE2 = 220;   // the menu's marker bar

// Push buttons.
inline constexpr int IDB_COMMAND1 = 101;  // "&OK", the default button
inline constexpr int IDB_COMMAND2 = 102;  // "Procurar..."
inline constexpr int IDB_CMDBORDA = 103;  // "Escolher Plano de fundo"

// Check boxes and option buttons.
inline constexpr int IDC_CHECKP = 111;
inline constexpr int IDC_CHECKSOMBRA = 112;
inline constexpr int IDC_CHKBORDA = 113;
inline constexpr int IDC_CHECK1_FIRST = 121;     // Check1(1) .. Check1(9)
inline constexpr int IDC_OPT_FIRST = 131;        // Opt(1) .. Opt(3)
inline constexpr int IDC_OPTTROCAR_FIRST = 141;  // OPTTrocar(1) .. OPTTrocar(3)

// The edit box.
inline constexpr int IDE_TEXT1 = 151;

// Painted labels.
inline constexpr int IDL_LABEL1 = 301;
inline constexpr int IDL_LABEL2 = 302;
inline constexpr int IDL_LABEL3 = 303;
inline constexpr int IDL_LABEL6 = 306;
inline constexpr int IDL_LABEL7 = 307;
inline constexpr int IDL_LABEL8 = 308;
inline constexpr int IDL_LABEL13 = 313;
inline constexpr int IDL_LABEL14 = 314;
inline constexpr int IDL_LABEL17 = 317;
inline constexpr int IDL_LABEL21 = 321;
inline constexpr int IDL_LABEL22 = 322;
inline constexpr int IDL_LABEL23 = 323;
inline constexpr int IDL_LBMENU_FIRST = 331;  // LbMenu(1) .. LbMenu(4)

// Painted images and picture areas.
inline constexpr int IDG_IMGMENU_FIRST = 341;  // ImgMenu(1) .. ImgMenu(4)
inline constexpr int IDG_IMAGE1 = 351;         // the bar's larger bullet
inline constexpr int IDG_IMAGE11 = 352;        // drag handle over the header band
inline constexpr int IDG_PICTURE3 = 361;       // monitor, page 2
inline constexpr int IDG_PICTURE4 = 362;       // its screen area
inline constexpr int IDG_PICTURE5 = 363;       // monitor, page 3
inline constexpr int IDG_PICTURE6 = 364;       // its screen area
inline constexpr int IDG_IMAGE8_FIRST = 371;   // Image8(1) .. Image8(9)

// Form1 itself, the container of the frame's controls.
inline constexpr int IDP_FORM1 = 0;

}  // namespace vistrel
