"""The "MetaGame" scene: its controller objects, the top panel, the tasks dialog, the version
chooser, the navigation panel and the tutorial marks. Used by meta-content.py; the top bar's
panels are taken from the packages screen so both screens look alike."""

import copy
import json

from meta_texts import STRINGS

CREAM = [251, 241, 216, 255]
INK = [74, 52, 36, 255]
TABLE = "MetaGame/Strings"


def rt(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rt((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def image(sprite, raycast=False, **extra):
    c = {"type": "Image", "raycastTarget": raycast, "sprite": sprite, "preserveAspect": extra.pop("aspect", False)}
    c.update(extra)
    return c


def text(value, size, color=CREAM, align="CENTER", wrap=False, key=None):
    c = {"type": "Text", "text": value, "font": "fonts/fonts", "fontSize": size, "alignment": align,
         "verticalAlignment": "MIDDLE", "wrap": wrap, "autoSize": True, "minSize": max(12, size // 2),
         "maxSize": size, "color": color, "raycastTarget": False}
    out = [c]
    if key:
        c["text"] = STRINGS[key]["en"]
        out.append({"type": "LocalizedText", "key": key, "table": TABLE})
    return out


def button(*handlers):
    return {"type": "Button", "onClick": [dict(target=t, method=m, **({"arg": a} if a is not None else {}))
                                          for t, m, a in handlers]}


def obj(name, components, children=(), oid=None, active=True):
    o = {"name": name, "components": components}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def label(name, anchor, pos, size, value, font, color=CREAM, key=None, oid=None, align="CENTER", wrap=False):
    return obj(name, [rt(anchor, pos, size)] + text(value, font, color, align, wrap, key), oid=oid)


def top_panels(packages_scene):
    """Energy, stars and coins panels as on the packages screen, under new ids and without their
    market buttons."""
    canvas = next(r for r in packages_scene["roots"] if r.get("id") == "canvas")
    wanted = {"energyPanel": (200, -75), "starsPanel": (-330, -75), "coinsPanel": (-680, -75)}
    panels = []
    for child in canvas["children"]:
        if child.get("id") not in wanted:
            continue
        panel = copy.deepcopy(child)

        def rename(o):
            if "id" in o:
                o["id"] = "top_" + o["id"]
            o["components"] = [c for c in o.get("components", []) if c["type"] != "Button"]
            for c in o["components"]:
                for k, v in c.items():
                    if isinstance(v, str) and v.startswith("#"):
                        c[k] = "#top_" + v[1:]
            for c in o.get("children", []):
                rename(c)
        rename(panel)
        panel["components"][0]["anchoredPosition"] = list(wanted[child["id"]])
        panel["components"][1]["raycastTarget"] = False
        panels.append(panel)
    return panels


def find_id(tree, suffix):
    found = []

    def walk(o):
        if o.get("id", "").endswith(suffix):
            found.append(o["id"])
        for c in o.get("children", []):
            walk(c)
    for t in tree:
        walk(t)
    return "#" + found[0]


def task_line(i):
    y = 150 - i * 120
    p = f"line{i}"
    return obj(f"TaskLine_{i}", [rt((0.5, 0.5), (0, y), (900, 104)), image("word_slot"),
                                 {"type": "TaskLine", "_taskIcon": f"#{p}_icon", "_taskDescription": f"#{p}_text",
                                  "_taskStarsCount": f"#{p}_price", "_doItButton": f"#{p}_buy",
                                  "_starIcon": f"#{p}_star"}], [
        obj("Icon", [rt((0, 0.5), (70, 0), (88, 88)), image("outdoor_door_new", aspect=True)], oid=f"{p}_icon"),
        label("Description", (0, 0.5), (385, 0), (500, 90), "", 32, INK, oid=f"{p}_text", align="LEFT", wrap=True),
        obj("Buy", [rt((1, 0.5), (-110, 0), (190, 84)), image("button_green", raycast=True),
                    button((f"#{p}", "TaskLine.DoItClicked", None))], [
            obj("Star", [rt((0.5, 0.5), (-38, 2), (54, 54)), image("icon_star", aspect=True)], oid=f"{p}_star"),
            label("Price", (0.5, 0.5), (30, 2), (80, 60), "1", 40, CREAM, oid=f"{p}_price")], oid=f"{p}_buy"),
    ], oid=p)


def tasks_dialog():
    lines = [task_line(i) for i in range(4)]
    return obj("TasksDialog", [stretch(), {"type": "TasksDialog", "_progressFilledImage": "#tasksFill",
                                           "_passedTasksPercentText": "#tasksPercent",
                                           "_tasksLineInDialog": [f"#line{i}" for i in range(4)],
                                           "_starsTrail": "#starsTrail", "_giftImage": "#tasksGift",
                                           "_toast": "#starsToast"}], [
        obj("Dim", [stretch(), image("conversation_dim", raycast=True, color=[0, 0, 0, 150])]),
        obj("Frame", [rt((0.5, 0.5), (0, -10), (1080, 860)), image("dialog_frame", raycast=True)], [
            label("Title", (0.5, 1), (0, -70), (600, 80), "", 54, INK, key="meta.tasks_title"),
            obj("Close", [rt((1, 1), (-70, -70), (96, 96)), image("round_button", raycast=True),
                          button(("#tasksDialog", "TasksDialog.OnCloseButtonClicked", None))], [
                label("X", (0.5, 0.5), (0, 2), (80, 80), "×", 46)]),
            obj("Track", [rt((0.5, 1), (-40, -170), (760, 44)), image("progress_track")], [
                obj("Fill", [stretch(), image("progress_fill", imageType="FILLED", fillMethod="HORIZONTAL",
                                              fillOrigin="LEFT", fillAmount=0)], oid="tasksFill"),
                label("Percent", (0.5, 0.5), (0, 0), (200, 44), "0%", 30, CREAM, oid="tasksPercent")]),
            obj("Gift", [rt((0.5, 1), (400, -165), (96, 96)), image("wrapped_gift", aspect=True)], oid="tasksGift"),
        ] + lines),
        obj("StarsTrail", [rt((0.5, 0.5), (700, 440), (80, 80)), image("icon_star", aspect=True)], oid="starsTrail",
            active=False),
        obj("Toast", [rt((0.5, 0), (0, -120), (640, 110)), image("tutorial_bubble"),
                      {"type": "CustomToast", "toastText": "#starsToastText"}], [
            label("Text", (0.5, 0.5), (0, 0), (580, 90), "", 40, INK, key="meta.not_enough_stars",
                  oid="starsToastText")], oid="starsToast"),
    ], oid="tasksDialog", active=False)


def selection_panel():
    cells = []
    for i in range(3):
        x = (i - 1) * 240
        cells.append(obj(f"Cell_{i}", [rt((0.5, 0.5), (x, 10), (200, 200)), image("meta_version_cell", raycast=True),
                                       button(("#selectionPanel", "MetaSelectionPanel.SelectCell", i))], [
            obj("Icon", [rt((0.5, 0.5), (0, 0), (160, 160)), image("outdoor_sign_v0", aspect=True)], oid=f"cell{i}_icon")],
            oid=f"cell{i}"))
    handlers = [("#selectionPanel", "MetaSelectionPanel.OkButtonClicked", None),
                ("#selectionPanel", "MetaSelectionPanel.Hide", None)]
    return obj("SelectionPanel", [rt((0.5, 0), (0, 200), (1000, 400)), image("dialog_frame", raycast=True),
                                  {"type": "MetaSelectionPanel", "_versions": [f"#cell{i}" for i in range(3)],
                                   "_icons": [f"#cell{i}_icon" for i in range(3)],
                                   "_activeVersionBg": "meta_version_cell_active", "_inactiveVersionBg": "meta_version_cell",
                                   "_okButton": "#selOk", "_cancelButton": "#selCancel"}], [
        label("Title", (0.5, 1), (0, -50), (700, 60), "", 42, INK, key="meta.choose_title"),
        *cells,
        obj("Ok", [rt((0.5, 0), (160, 60), (260, 90)), image("button_green", raycast=True), button(*handlers)], [
            label("Label", (0.5, 0.5), (0, 2), (220, 70), "", 40, key="meta.ok")], oid="selOk"),
        obj("Cancel", [rt((0.5, 0), (-160, 60), (260, 90)), image("button_grey", raycast=True), button(*handlers)], [
            label("Label", (0.5, 0.5), (0, 2), (220, 70), "", 36, key="meta.cancel")], oid="selCancel"),
        obj("Arrows", [stretch()], [
            obj("Hand", [rt((0.5, 1), (0, 60), (110, 110)), image("pointing_hand", aspect=True)]),
            obj("Hint", [rt((0.5, 1), (0, 160), (760, 90)), image("tutorial_bubble")], [
                label("Text", (0.5, 0.5), (0, 0), (700, 80), "", 32, INK, key="meta.select_hint", wrap=True)])],
            oid="selArrows", active=False),
    ], oid="selectionPanel", active=False)


LOCATION_TYPES = ["OUTDOOR", "RECEPTION", "OFFICE", "KITCHEN", "LABORATORY", "RESTROOM", "BALCONY"]


def navigation_panel():
    entries = []
    for i, kind in enumerate(LOCATION_TYPES, start=1):
        y = 250 - (i - 1) * 88
        e = f"nav{i}"
        entries.append(obj(f"Location_{i}", [rt((0.5, 0.5), (0, y), (860, 80)), image("word_slot", raycast=True),
                                             {"type": "NavigationLocationInfo", "_locationType": kind,
                                              "_lockedState": f"#{e}_locked", "_unlockedState": f"#{e}_open",
                                              "_progressFillImage": f"#{e}_fill", "_progressPercentText": f"#{e}_pct"},
                                             button((f"#{e}", "NavigationLocationInfo.TryToLoadLocation", i),
                                                    ("#navPanel", "MetaGameNavigationPanel.Hide", None))], [
            label("Name", (0, 0.5), (200, 0), (340, 64), "", 34, INK, key=f"meta.location_{i}", align="LEFT"),
            obj("Track", [rt((1, 0.5), (-250, 0), (300, 34)), image("progress_track")], [
                obj("Fill", [stretch(), image("progress_fill", imageType="FILLED", fillMethod="HORIZONTAL",
                                              fillOrigin="LEFT", fillAmount=0)], oid=f"{e}_fill"),
                label("Percent", (0.5, 0.5), (0, 0), (160, 34), "0%", 24, CREAM, oid=f"{e}_pct")]),
            obj("Open", [rt((1, 0.5), (-50, 0), (64, 64)), image("icon_star", aspect=True)], oid=f"{e}_open"),
            obj("Locked", [rt((1, 0.5), (-50, 0), (64, 64)), image("icon_lock", aspect=True)], oid=f"{e}_locked",
                active=False),
        ], oid=e))
    return obj("NavigationPanel", [stretch(), {"type": "MetaGameNavigationPanel"}], [
        obj("Dim", [stretch(), image("conversation_dim", raycast=True, color=[0, 0, 0, 150])]),
        obj("Frame", [rt((0.5, 0.5), (0, -10), (1000, 880)), image("dialog_frame", raycast=True)], [
            label("Title", (0.5, 1), (0, -60), (600, 70), "", 50, INK, key="meta.map_title"),
            obj("Close", [rt((1, 1), (-70, -70), (96, 96)), image("round_button", raycast=True),
                          button(("#navPanel", "MetaGameNavigationPanel.Hide", None))], [
                label("X", (0.5, 0.5), (0, 2), (80, 80), "×", 46)]),
        ] + entries),
    ], oid="navPanel", active=False)


def scene(packages_scene):
    panels = top_panels(packages_scene)
    top = obj("TopPanel", [stretch(), {"type": "MetaGameTopPanelController",
                                       "energyCountText": find_id(panels, "energyCount"),
                                       "energyProgress": find_id(panels, "energyFill"),
                                       "energyPanelAnim": find_id(panels, "energyGlow"),
                                       "energyIconAnim": find_id(panels, "energyIcon"),
                                       "timerText": find_id(panels, "energyTimer"),
                                       "coinsCountText": find_id(panels, "coinsCount"),
                                       "starsCountText": find_id(panels, "starsCount")}], panels, oid="topPanel")
    ui = obj("UiElements", [stretch()], [
        top,
        obj("BackButton", [rt((1, 1), (-90, -75), (140, 140)), image("round_button", raycast=True),
                           button(("#meta", "MetaGameController.OnBackButtonPressed", None))], [
            obj("Icon", [rt((0.5, 0.5), (0, 4), (86, 86)), image("back_arrow", aspect=True)])], oid="backButton"),
        obj("MapButton", [rt((0, 0), (110, 110), (150, 150)), image("round_button", raycast=True),
                          button(("#navPanel", "MetaGameNavigationPanel.Show", None))], [
            obj("Icon", [rt((0.5, 0.5), (0, 4), (100, 100)), image("world_map", aspect=True)])], oid="mapButton"),
        obj("TasksButton", [rt((1, 0), (-120, 120), (170, 170)), image("round_button", raycast=True),
                            button(("#meta", "MetaGameController.OpenTasksDialog", None))], [
            obj("Icon", [rt((0.5, 0.5), (0, 8), (110, 110)), image("clipboard", aspect=True),
                         {"type": "Animator", "controller": "Anim/MetaTasksIcon/MetaTasksIcon"}], oid="tasksIcon"),
            label("Label", (0.5, 0), (0, 6), (170, 44), "", 30, key="meta.tasks_title"),
            obj("NewTask", [rt((1, 1), (-22, -22), (64, 64)), image("new_item_sign", aspect=True)], oid="newTask")],
            oid="tasksButton"),
        obj("TasksHint", [stretch()], [
            obj("Hand", [rt((1, 0), (-120, 290), (110, 110)), image("pointing_hand", aspect=True)]),
            obj("Bubble", [rt((1, 0), (-430, 300), (480, 110)), image("tutorial_bubble")], [
                label("Text", (0.5, 0.5), (0, 0), (440, 90), "", 34, INK, key="meta.tasks_hint", wrap=True)])],
            oid="tasksHint", active=False),
    ], oid="ui")
    canvas = obj("MetaCanvas", [{"type": "Canvas", "renderMode": "OVERLAY", "sortingLayerName": "UI", "sortingOrder": 10},
                                {"type": "CanvasScaler", "uiScaleMode": "SCALE_WITH_SCREEN_SIZE",
                                 "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}],
                 [ui, tasks_dialog(), selection_panel(), navigation_panel(),
                  {"template": "Economy/MetaRewardBox", "id": "reward"}], oid="canvas")
    meta = {"id": "meta", "name": "Meta Game", "components": [
        {"type": "MetaGameController", "_selectionPanel": "#selectionPanel", "_tasksDialog": "#tasksDialog",
         "_tasksDialogIcon": "#tasksButton", "_newTaskIcon": "#newTask", "_tasksIcon": "#tasksIcon",
         "_uiElements": "#ui", "_getReward": "#reward", "_conversationPanel": "#conversationPanel"},
        {"type": "MetaProgressController"},
        {"type": "MetaGameplayTutorial", "_selectionPanelArrows": "#selArrows", "_tasksDialogTutorial": "#tasksHint"}]}
    camera = {"id": "mainCamera", "name": "Main Camera", "transform": {"position": [0, 0, -10]},
              "components": [{"type": "Camera", "main": True, "orthographicSize": 5.4, "backgroundColor": "#1A1410FF"}]}
    return {"roots": [camera, meta, canvas, {"template": "Sound/MetaGameSounds", "id": "sounds"},
                      {"id": "conversationPanel", "template": "Story/ConversationPanel"}]}


def write_scene(assets):
    packages = json.loads((assets / "scenes" / "PackagesScene.scene.json").read_text(encoding="utf-8"))
    out = assets / "scenes" / "MetaGame.scene.json"
    out.write_text(json.dumps(scene(packages), ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
