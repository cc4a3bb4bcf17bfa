// Themed widget trees.
#include "ui/WidgetFactory.h"

#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectMask.h"
#include "engine/widgets/RectTransform.h"
#include "ui/Theme.h"

namespace vantorra::ui {

using namespace engine;

namespace {
// Builds widget trees from a few small steps: Object makes a named child, Panel puts a coloured
// Image on one, Label a Text, and the larger builders nest these and then hand the parts to the
// component that drives them. Theme::Current() is read while building, and nothing here restyles a
// finished widget. Purely decorative parts give up raycasts, so that presses reach the graphic
// behind them. Column, Row and Prefer create no object; they add layout behaviour to one that
// exists. Tints is the one set of state colours shared by buttons, toggles, sliders and input
// fields.
ColorBlock Tints() {
    ColorBlock c;
    c.highlighted = {1.08f, 1.08f, 1.1f, 1};
    c.pressed = {0.82f, 0.82f, 0.86f, 1};
    c.disabled = {0.55f, 0.55f, 0.6f, 0.6f};
    return c;
}
}  // namespace

GameObject* WidgetFactory::Canvas(World& world, const std::string& name) {
    GameObject* object = world.CreateObject(name);
    RectOf(object);
    // The engine:: prefix is needed: inside a member function plain Canvas names this static
    // method, not the component. Button, Toggle, Slider and InputField below have the same clash.
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1280, 720});
    // Halfway between following the width and following the height, so neither dimension alone
    // decides the scale.
    canvas->SetMatchWidthOrHeight(0.5f);
    return object;
}

// The child is created in its parent's world, so parent must not be null.
GameObject* WidgetFactory::Object(GameObject* parent, const std::string& name) {
    GameObject* object = parent->GetWorld().CreateObject(name, parent);
    RectOf(object);
    return object;
}

// Returns the Image rather than its object; callers go through Owner() to size it, add components
// or hang children under it. No size is set here.
Image* WidgetFactory::Panel(GameObject* parent, const std::string& name, Color color,
                            float radius) {
    auto* image = Object(parent, name)->AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(radius);
    return image;
}

Text* WidgetFactory::Label(GameObject* parent, const std::string& name, const std::string& text,
                           float size, Color color, TextAnchor alignment) {
    auto* label = Object(parent, name)->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // A caption usually lies over the graphic that should be pressed, such as a button's image, so
    // it must not catch the press itself.
    label->SetRaycastTarget(false);
    return label;
}

Button* WidgetFactory::Button(GameObject* parent, const std::string& name, const std::string& label,
                              ButtonStyle style) {
    const Theme& t = Theme::Current();
    // Secondary is the fallback of this chain: a style added to the enum without a case here would
    // look like Secondary.
    const Color back = style == ButtonStyle::Primary  ? t.accent
                       : style == ButtonStyle::Danger ? t.danger
                                                      : t.secondary;
    const Color fore = style == ButtonStyle::Primary ? t.accentText : t.text;
    Image* image = Panel(parent, name, back, t.smallRadius);
    image->SetShadowSize(4);
    GameObject* object = image->Owner();
    RectOf(object)->SetSizeDelta(Theme::size.button);
    auto* button = object->AddComponent<engine::Button>();
    // The state tints go to the background image, which leaves the caption in its own colour.
    button->SetTargetGraphic(image);
    button->SetColors(Tints());
    Text* text = Label(object, "Label", label, t.bodySize, fore, TextAnchor::MiddleCenter);
    text->SetFontStyle(Text::Style::Bold);
    text->SetWrap(false);
    RectOf(text->Owner())->Stretch(8, 0, 8, 0);
    return button;
}

Toggle* WidgetFactory::Toggle(GameObject* parent, const std::string& name,
                              const std::string& label) {
    const Theme& t = Theme::Current();
    GameObject* object = Object(parent, name);
    RectOf(object)->SetSizeDelta({220, 40});
    // An invisible hit area over the whole row, so the label is clickable too.
    auto* hit = object->AddComponent<Image>();
    hit->SetColor(Color::Clear());
    auto* toggle = object->AddComponent<engine::Toggle>();
    Image* box = Panel(object, "Box", t.panelRaised, 7);
    box->SetOutline(t.border, 2);
    RectOf(box->Owner())->SetFixed({0, 0.5f}, {0, 0}, {32, 32});
    // Puts the box's own left edge on the anchor, so it spans 0 to 32 across the row. With a
    // centred pivot it would run from -16 to 16, half outside.
    RectOf(box->Owner())->SetPivot({0, 0.5f});
    Image* check = Panel(box->Owner(), "Checkmark", t.accent, 5);
    check->SetSprite(Sprite::FromGlyph("✔", t.accentText));
    check->SetRaycastTarget(false);
    // Leaves a 4-unit rim of the box visible around the mark: 32 - 4 - 4 makes it 24 by 24.
    RectOf(check->Owner())->Stretch(4, 4, 4, 4);
    Text* text = Label(object, "Label", label, t.bodySize, t.text);
    // The box ends at 32, so an inset of 44 leaves a gap of 12 before the label.
    RectOf(text->Owner())->Stretch(44, 0, 0, 0);
    // The visible box shows the state tints; the hit image is clear, so tinting that would show
    // nothing.
    toggle->SetTargetGraphic(box);
    toggle->SetColors(Tints());
    toggle->SetCheckmark(check->Owner());
    return toggle;
}

Slider* WidgetFactory::Slider(GameObject* parent, const std::string& name, float min, float max,
                              float value) {
    const Theme& t = Theme::Current();
    GameObject* object = Object(parent, name);
    RectOf(object)->SetSizeDelta({260, 32});
    // A clear image over the full 260 by 32, so that a press above or below the thin track still
    // lands on the slider.
    auto* hit = object->AddComponent<Image>();
    hit->SetColor(Color::Clear());
    auto* slider = object->AddComponent<engine::Slider>();
    Image* track = Panel(object, "Track", t.panelRaised, 6);
    RectTransform* trackRect = RectOf(track->Owner());
    trackRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    // With the anchors spread over the parent's width, -24 is relative to it: 260 - 24 gives a
    // track 236 wide, 12 in from each side. That leaves room for about half of the 26-unit handle
    // at either end of its travel.
    trackRect->SetSizeDelta({-24, 12});
    track->SetRaycastTarget(false);
    Image* fill = Panel(track->Owner(), "Fill", t.accent, 6);
    fill->SetRaycastTarget(false);
    RectOf(fill->Owner())->Stretch();
    Image* handle = Panel(track->Owner(), "Handle", t.text, 13);
    handle->SetOutline(t.accent, 3);
    handle->SetShadowSize(3);
    RectOf(handle->Owner())->SetSizeDelta({26, 26});
    RectOf(handle->Owner())->SetAnchoredPosition({0, 0});
    slider->SetFillRect(RectOf(fill->Owner()));
    slider->SetHandleRect(RectOf(handle->Owner()));
    slider->SetTargetGraphic(handle);
    slider->SetColors(Tints());
    // The range goes in before the value, so that the value is applied against min and max and not
    // the slider's initial range. Setting it without notifying keeps construction from looking
    // like a change made by the player.
    slider->SetRange(min, max);
    slider->SetValueWithoutNotify(value);
    return slider;
}

InputField* WidgetFactory::InputField(GameObject* parent, const std::string& name,
                                      const std::string& placeholder) {
    const Theme& t = Theme::Current();
    Image* back = Panel(parent, name, t.panelRaised, t.smallRadius);
    back->SetOutline(t.border, 2);
    GameObject* object = back->Owner();
    RectOf(object)->SetSizeDelta({280, 46});
    auto* field = object->AddComponent<engine::InputField>();
    Text* text = Label(object, "Text", "", t.bodySize, t.text);
    // The placeholder below gets the same insets, so typed text starts where the hint stood.
    RectOf(text->Owner())->Stretch(14, 4, 14, 4);
    text->SetWrap(false);
    Text* hint = Label(object, "Placeholder", placeholder, t.bodySize, t.mutedText);
    RectOf(hint->Owner())->Stretch(14, 4, 14, 4);
    hint->SetWrap(false);
    field->SetTextComponent(text);
    field->SetPlaceholder(hint->Owner());
    field->SetTargetGraphic(back);
    field->SetColors(Tints());
    return field;
}

ScrollRect* WidgetFactory::ScrollView(GameObject* parent, const std::string& name) {
    const Theme& t = Theme::Current();
    Image* back = Panel(parent, name, t.background, t.smallRadius);
    GameObject* object = back->Owner();
    auto* scroll = object->AddComponent<ScrollRect>();
    GameObject* viewport = Object(object, "Viewport");
    RectOf(viewport)->Stretch(6, 6, 6, 6);
    // Clips the entries to the viewport, so that scrolled content does not run over the 6-unit rim
    // or out of the list.
    viewport->AddComponent<RectMask>();
    GameObject* content = Object(viewport, "Content");
    RectTransform* contentRect = RectOf(content);
    // Anchors and pivot both sit on the top edge: as entries are added the content grows downwards
    // and the first one stays at the top. Across, it follows the viewport's width.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 0});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(6);
    column->SetControlChildWidth(true);
    // Lets the column set the content's height from its children. The size delta above starts at
    // 0, so without this there would be no height to scroll.
    column->SetFitContent(true);
    scroll->SetViewport(RectOf(viewport));
    scroll->SetContent(contentRect);
    return scroll;
}

GameObject* WidgetFactory::ModalCard(GameObject* parent, const std::string& name, Vector2 size,
                                     GameObject*& card) {
    const Theme& t = Theme::Current();
    // Unlike the decorative images, this one keeps its raycast setting, so it can take presses
    // meant for the screen behind the dialog.
    Image* dim = Panel(parent, name, t.overlay, 0);
    GameObject* layer = dim->Owner();
    // Nothing in this method switches the layer on again; that is left to whoever shows the
    // dialog.
    layer->SetActive(false);
    RectOf(layer)->Stretch();
    Image* back = Panel(layer, "Card", t.panel, t.radius);
    back->SetOutline(t.border, 2);
    back->SetShadowSize(Theme::size.modalShadow);
    card = back->Owner();
    RectOf(card)->SetFixed({0.5f, 0.5f}, {0, 0}, size);
    constexpr float kGap = 14, kPadding = 26;
    // Gap first, then padding: both are floats, so swapping them would still compile.
    auto* column = Column(card, kGap, kPadding);
    column->SetChildAlignment(TextAnchor::UpperCenter);
    return layer;
}

Image* WidgetFactory::Icon(GameObject* parent, const std::string& name, const std::string& glyph,
                           Color background) {
    Image* icon = Panel(parent, name, background, 10);
    icon->SetSprite(Sprite::FromGlyph(glyph, Theme::Current().text));
    RectOf(icon->Owner())->SetSizeDelta({Theme::size.icon, Theme::size.icon});
    return icon;
}

Image* WidgetFactory::Bar(GameObject* parent, const std::string& name, float fill, Color color) {
    const Theme& t = Theme::Current();
    Image* track = Panel(parent, name, t.panelRaised, 7);
    RectOf(track->Owner())->SetSizeDelta({260, Theme::size.barHeight});
    Image* bar = Panel(track->Owner(), "Fill", color, 7);
    // The fill covers the whole track and the Filled type shows just a fraction of it: with the
    // track at 260, a fill of 0.25 shows 65 units.
    RectOf(bar->Owner())->Stretch();
    bar->SetType(Image::Type::Filled);
    bar->SetFillAmount(fill);
    bar->SetRaycastTarget(false);
    // The returned image is the part to call SetFillAmount on later. To size or place the gauge,
    // use the track, which is the parent of this image's object.
    return bar;
}

VerticalLayoutGroup* WidgetFactory::Column(GameObject* object, float spacing, float padding) {
    auto* group = object->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(spacing);
    group->SetPadding(padding);
    group->SetControlChildWidth(true);
    return group;
}

// Unlike Column, this does not take control of the children's widths, so each child needs a width
// of its own, for instance through Prefer.
HorizontalLayoutGroup* WidgetFactory::Row(GameObject* object, float spacing, float padding) {
    auto* group = object->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(spacing);
    group->SetPadding(padding);
    group->SetChildAlignment(TextAnchor::MiddleLeft);
    return group;
}

void WidgetFactory::Prefer(GameObject* object, float width, float height) {
    auto* element = object->GetComponent<LayoutElement>();
    // Reusing an existing element lets calls add up: Prefer(o, 100, -1) followed by Prefer(o, -1,
    // 40) leaves 100 by 40. A 0 is a real size, not a request to keep the old one.
    if (element == nullptr) element = object->AddComponent<LayoutElement>();
    if (width >= 0) element->SetPreferredWidth(width);
    if (height >= 0) element->SetPreferredHeight(height);
}

}  // namespace vantorra::ui
