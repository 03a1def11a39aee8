// What the editor screen's parts hand to each other while the screen is built: the nodes and
// components that the controllers' designer fields point at.
#pragma once

#include <string>
#include <vector>

#include "app/design/editor/ColourPanel.hpp"
#include "platform/engine/scene/Object.hpp"
#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

class Node;
class RichTextLabel;
class RawImageView;
class TextView;
class ScrollView;
class Canvas;
class Button;
class Tagline;

class Engine;

// The panels and switches of the three steps that the panel flow moves.
struct FlowParts {
  Handle<Node> logopanel, fontpanel, finishpanel;
  Handle<Node> clordroparrow, wraparrow, switchcolor;
  Handle<Node> back, next, controlobjec, btnpanel;
  Handle<Node> colorpanel, wrapPanel;
  Handle<Node> colour_header, warp_header;
  Handle<Node> layout_header, layout_drop;    // the presets' drop-down, the design's own
  Handle<Node> effects_header, effects_drop;  // the text effects' drop-down, likewise
  Handle<Node> save, share;
  Handle<Node> saving;     // the saving overlay, with its animator
  Handle<Node> not_saved;  // the notice that a save stored nothing: a plate and its "Why"
};

// The catalog's designer fields: templates, the rows they fill, the "Downloading" line.
struct CatalogParts {
  Handle<Node> categorybutton, assetbutton;
  Handle<Node> categorytransform, assettransform;
  Handle<TextView> loadingText;
};

struct EditorParts {
  Engine* engine = nullptr;
  std::string assets_dir;
  std::string store_link;
  Handle<Canvas> canvas;
  Handle<Node> box;       // the capture area
  Handle<Node> textrect;  // holder of the logo text: presets place it, gestures move it
  Handle<Node> text;      // the logo text's own node (label and warp engine)
  Handle<RichTextLabel> maintext;
  Handle<Tagline> tagline;  // in the text's rectangle
  Handle<RawImageView> mainLogo;
  Handle<Node> textpanel;
  Handle<TextView> editext;
  Handle<Button> apply_text;
  Handle<ScrollView> scrolrect;
  std::vector<Handle<Node>> packs;
  std::vector<Handle<Node>> presets;  // the preset nodes, each with its options
  Handle<Node> gesturtuto;
  Handle<Node> fingergestue_gameobject;
  Handle<Node> Rateuspanel;
  Handle<Node> rewardpanel;
  Handle<Node> gallery_question;  // DELETE's question, over the gallery
  Handle<Node> sizespanel;        // the finish step's card of sizes by use
  Handle<Node> banners;           // the banner areas, which carry the banner switch
  Handle<Button> gestures_on;
  Handle<Button> gestures_off;
  std::vector<FontAssetPtr> fonts;  // the font row's, in order
  Handle<Node> font_row;            // "Fonts", the swatches of fonts
  ColourPanelParts colours;
  FlowParts flow;
  CatalogParts catalog;
};

}  // namespace brenvale
