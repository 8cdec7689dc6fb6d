#pragma once
// Builds scenes and templates from screen designs: assets/scenes/NAME.json and
// assets/templates/NAME.json. A design declares the object tree, each object's components with
// their field values, and the bindings of controls to handlers. A design that names an unknown
// component, field or handler fails to load with a message naming the file and the name.
//
// Design format (JSON):
//   scene file:    { "objects": [OBJECT, ...] }        template file: { "object": OBJECT }
//   build list:    assets/scenes/build.json = ["launch", "SD", ...] (position 0 is the launch scene)
//   OBJECT:  { "name": "BoxMsg", "tag": "Sel", "active": true,
//              "rect": { "anchor": "center" | "stretch" | "top-left" | ... | [x0, y0, x1, y1],
//                        "pivot": [x, y], "pos": [x, y], "size": [w, h], "margin": [l, t, r, b] },
//              "scale": [x, y, z], "rotation": [x, y, z], "norect": true,
//              "components": [ { "type": "Label", "text": "Olá", ... }, ... ],
//                  (a component with "enabled": false starts switched off)
//              "children": [OBJECT, ...],
//              "template": "NAME" }                    (the object is an instance of a template)
//   Field values: numbers, texts, flags, [x, y(, z)] vectors, colours as [r, g, b(, a)] in 0..255
//   or "#rrggbb(aa)", object references as a name or a path ("Painel/BtnOk"), and events as
//   "Type.handler", { "call": "Type.handler", "arg": 2, "target": "ObjectName" } or a list.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/fields.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace platform {

class DesignLoader {
 public:
  DesignLoader(ComponentRegistry& registry, std::string assets_dir);
  ~DesignLoader();

  std::vector<std::string> build_list() const;
  std::unique_ptr<Scene> load_scene(const std::string& name, int build_index = -1);
  std::unique_ptr<Object> load_template(const std::string& name);

  // From text, for tests and generated designs; `file` names the source in messages.
  std::unique_ptr<Scene> scene_from_text(const std::string& name, const std::string& text,
                                         const std::string& file);
  std::unique_ptr<Object> template_from_text(const std::string& text, const std::string& file);

  const std::string& assets_dir() const { return assets_dir_; }

 private:
  struct Parsed;
  const Parsed& parsed(const std::string& path);

  ComponentRegistry& registry_;
  std::string assets_dir_;
  std::map<std::string, std::unique_ptr<Parsed>> cache_;
};

}  // namespace platform
