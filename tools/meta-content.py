#!/usr/bin/env python3
"""Writes the meta game's location content from one description: the drawings and their pieces,
the location templates (clusters, tasks, effects, arrows), the tasks' data and conversations in
the ten languages, the meta labels and the start tutorial's text.

  tools/meta-content.py [--assets assets]

Run it after changing a location's tasks, prices, art or words, and commit what it writes; the
build rasterizes the art, speaks the English conversations and packs location 2 like the
downloadable chapters. See docs/content.md, "Meta game locations".
"""

import argparse
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import meta_art as art  # noqa: E402
import meta_rooms as rooms  # noqa: E402
import meta_scene  # noqa: E402
from meta_room_texts import ROOM_CONVERSATIONS, ROOM_TASKS  # noqa: E402
from meta_texts import CONVERSATIONS, LANGS, META_TUTORIAL, STRINGS, TASKS  # noqa: E402

TASKS.update(ROOM_TASKS)
for _index, _conversations in ROOM_CONVERSATIONS.items():
    CONVERSATIONS.setdefault(_index, {}).update(_conversations)

SPEAKERS = {"nora": "LEFT", "felix": "RIGHT"}

# Location 1: the street front (installed). Cluster task lists: (info name, kind, price, effect).
OUTDOOR = [
    [("outdoor_sweep_pavement", "CLEANING", 1, "sweep"),
     ("outdoor_choose_sign", "SELECTION", 1, "sign"),
     ("outdoor_mend_door", "REPAIR", 1, "door")],
    [("outdoor_plant_flowers", "GARDENING", 1, "flowers"),
     ("outdoor_fix_lamp", "REPAIR", 1, "lamp"),
     ("outdoor_repair_fence", "REPAIR", 1, "fence")],
    [("outdoor_new_windows", "REPAIR", 1, "windows"),
     ("outdoor_choose_bench", "SELECTION", 2, "bench"),
     ("outdoor_trim_hedge", "GARDENING", 1, "hedge")],
    [("outdoor_letterbox", "REPAIR", 2, "letterbox"),
     ("outdoor_flower_baskets", "REPAIR", 1, "baskets"),
     ("outdoor_wash_graffiti", "CLEANING", 2, "graffiti"),
     ("outdoor_open_reception", "UNLOCK", 2, "unlock")],
]

RECEPTION = [
    [("reception_clean_floor", "CLEANING", 1, "floor"),
     ("reception_sweep_cobwebs", "CLEANING", 1, "cobwebs"),
     ("reception_choose_desk", "SELECTION", 1, "desk"),
     ("reception_ceiling_lamp", "REPAIR", 1, "ceiling_lamp")],
    [("reception_wash_window", "CLEANING", 1, "window"),
     ("reception_hang_clock", "REPAIR", 1, "clock"),
     ("reception_choose_wallpaper", "SELECTION", 2, "wallpaper"),
     ("reception_coat_stand", "REPAIR", 1, "coat_stand")],
    [("reception_clean_carpet", "CLEANING", 1, "carpet"),
     ("reception_choose_sofa", "SELECTION", 2, "sofa"),
     ("reception_coffee_table", "REPAIR", 1, "coffee_table")],
    [("reception_tidy_noticeboard", "CLEANING", 1, "noticeboard"),
     ("reception_choose_plant", "SELECTION", 2, "plant"),
     ("reception_paintings", "REPAIR", 1, "paintings"),
     ("reception_filing_cabinet", "REPAIR", 1, "cabinet")],
    [("reception_telephone", "REPAIR", 2, "telephone"),
     ("reception_bookcase", "REPAIR", 1, "bookcase"),
     ("reception_open_office", "UNLOCK", 1, "unlock")],
]

# Locations 3 to 7, the rooms behind the reception: every task adds a piece of furniture or
# mends a worn one (meta_rooms.ROOMS); the last task of each but the balcony opens the next room.
# (index, room, registry type, the next room's type or None, clusters of (piece, price)); the
# dialog shows four lines, so no cluster has more.
ROOM_LOCATIONS = [
    (3, "office", "OFFICE", "KITCHEN", [
        [("desk", 1), ("blinds", 1), ("chair", 2), ("desk_lamp", 1)],
        [("bookshelf", 2), ("rug", 2), ("clock", 1), ("ceiling_fan", 2)],
        [("typewriter", 2), ("map_board", 2), ("frames", 2), ("radio", 1)],
        [("armchair", 2), ("floor_lamp", 2), ("globe", 2), ("coat_rack", 2)],
        [("safe", 2), ("plant", 2), ("case_files", 3), ("door_open", 3)]]),
    (4, "kitchen", "KITCHEN", "LABORATORY", [
        [("fridge", 1), ("stove", 2), ("sink", 2), ("tiles", 2)],
        [("counter", 2), ("upper_cupboards", 2), ("pendant", 2), ("curtains", 2)],
        [("kettle", 1), ("toaster", 2), ("coffee_machine", 2), ("shelf_jars", 2)],
        [("spice_rack", 2), ("pots_rail", 2), ("herbs", 2)],
        [("table", 2), ("chairs", 2), ("rug", 2)],
        [("clock", 2), ("fruit_bowl", 1), ("door_open", 3)]]),
    (5, "laboratory", "LABORATORY", "RESTROOM", [
        [("bench", 2), ("pendant", 2), ("chemicals", 2), ("microscope", 2)],
        [("flasks", 2), ("scales", 2), ("fume_hood", 3), ("stool", 1)],
        [("desk", 2), ("computer", 2), ("chalkboard", 2), ("evidence_fridge", 3)],
        [("fingerprints", 2), ("plant", 2), ("floor_mat", 2), ("door_open", 3)]]),
    (6, "restroom", "RESTROOM", "BALCONY", [
        [("washbasin", 2), ("tiles", 2), ("mirror", 2), ("lamp", 2)],
        [("cubicle", 3), ("soap", 1), ("towel_rail", 2), ("bin", 2)],
        [("dryer", 2), ("cabinet", 2), ("towel_shelf", 2), ("blind", 2)],
        [("picture", 2), ("plant", 2), ("mat", 3), ("door_open", 3)]]),
    (7, "balcony", "BALCONY", None, [
        [("railing", 3), ("floor_boards", 3), ("planters", 2), ("herb_box", 2)],
        [("table", 2), ("chairs", 2), ("parasol", 3), ("bird_feeder", 1)],
        [("bench", 2), ("lantern", 2), ("telescope", 2), ("string_lights", 3)]]),
]
PREVIOUS = {3: "RECEPTION", 4: "OFFICE", 5: "KITCHEN", 6: "LABORATORY", 7: "RESTROOM"}


def room_task_name(room, piece, next_type):
    return f"{room}_open_{next_type.lower()}" if piece == "door_open" else f"{room}_{piece}"


def room_clusters(index):
    """The location's clusters as (info name, kind, price, piece), as the other locations list them."""
    _, room, _, next_type, clusters = next(r for r in ROOM_LOCATIONS if r[0] == index)
    how = {n: h for n, _, _, h in rooms.ROOMS[room]}
    return [[(room_task_name(room, piece, next_type), {"add": "REPAIR", "repair": "REPAIR", "unlock": "UNLOCK"}[how[piece]],
              price, piece) for piece, price in cluster] for cluster in clusters]


def world(x, y):
    return [round((x - 1280) / 100, 3), round((540 - y) / 100, 3)]


def centre(box):
    x, y, w, h = box
    return world(x + w / 2, y + h / 2)


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def write_json(path, value):
    write(path, json.dumps(value, ensure_ascii=False, indent=1) + "\n")


class Location:
    """Builds one location template: objects by id, pieces by name."""

    def __init__(self, index, prefix, sprite_of, boxes):
        self.index = index
        self.prefix = prefix
        self.sprite_of = sprite_of
        self.boxes = boxes
        self.children = []
        self.ids = set()

    def piece(self, name, order=1, active=True, parent=None):
        oid = f"p_{name}"
        assert oid not in self.ids, oid
        self.ids.add(oid)
        obj = {"id": oid, "name": name, "transform": {"position": centre(self.boxes[name])},
               "components": [{"type": "SpriteRenderer", "sprite": self.sprite_of(name), "sortingOrder": order}]}
        if not active:
            obj["active"] = False
        (parent if parent is not None else self.children).append(obj)
        return "#" + oid

    def helper(self, oid, name, sprite, position, scale, order=20, active=False):
        self.ids.add(oid)
        # Named by id: several brooms, hammers and shears share a picture.
        self.children.append({"id": oid, "name": oid, "active": active,
                              "transform": {"position": position, "scale": scale},
                              "components": [{"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": order}]})
        return "#" + oid

    def mark(self, oid, position):
        self.ids.add(oid)
        self.children.append({"id": oid, "name": oid, "transform": {"position": position}})
        return "#" + oid

    def particles(self, oid, position, colors, burst=False, active=False):
        self.ids.add(oid)
        ps = {"type": "ParticleSystem", "rateOverTime": 0 if burst else 30, "startLifetime": [0.5, 1.0],
              "startSize": [0.15, 0.35], "startSpeed": [0.3, 1.2], "colorOverLifetime": colors,
              "sortingOrder": 21, "looping": not burst, "duration": 1.5, "coneAngle": 80}
        if burst:
            ps["bursts"] = [[0, 24]]
        self.children.append({"id": oid, "name": oid, "active": active, "transform": {"position": position},
                              "components": [ps]})
        return "#" + oid


def task_object(loc, cluster, info, kind, icons, effect, gone=(), children=None, animate_children=False):
    oid = f"t_{info}"
    loc.ids.add(oid)
    task = {"type": "MetaGameTask", "_clusterId": cluster, "_metaInfo": master_task_path(loc.index, info),
            "_type": kind, "_icons": icons, "_needToGone": list(gone)}
    if animate_children:
        task["_needToAnimateChilds"] = True
    obj = {"id": oid, "name": info, "components": [task] + ([effect] if effect else [])}
    if children:
        obj["children"] = children
    loc.children.append(obj)
    return "#" + oid


def master_task_path(index, name):
    return f"languages/en/MetaGameTasks/Location_{index}/{name}"


def conversation_path(index, name, lang="en"):
    return f"languages/{lang}/MetaGameConversations/Location_{index}/{name}"


def selection(loc, cluster, info, kind, name, versions=3):
    kids = []
    for v in range(versions):
        loc.piece(f"{name}_v{v}", order=2, parent=kids)
    icons = [loc.sprite_of(f"{name}_v{v}") for v in range(versions)]
    return kids, icons


def build_outdoor(sprite_of):
    boxes = {n: b for n, b, _ in art.outdoor_pieces()}
    loc = Location(1, "outdoor_", sprite_of, boxes)
    ends = ["Task_Done_1", "Task_Done_2", "Task_Done_3"]
    tasks_by_cluster = []
    smoke = ["#C9B79CFF", "#C9B79C00"]
    sparkle = ["#FFF2B0FF", "#FFD04000"]
    count = 0
    for c, cluster in enumerate(OUTDOOR, start=1):
        refs = []
        for info, kind, price, what in cluster:
            count += 1
            gone, kids, animate_children = [], None, False
            if what == "sweep":
                litter = [loc.piece(n) for n in ("litter_a", "litter_b", "litter_c")]
                broom = loc.helper("broom", "Broom", "broom", world(830, 800), 0.7)
                smoke_o = loc.particles("broom_smoke", world(830, 880), smoke)
                marks = [loc.mark(f"broom_at_{i}", world(x, 790)) for i, x in enumerate((835, 1365, 1800))]
                smokes = [loc.mark(f"smoke_at_{i}", world(x, 880)) for i, x in enumerate((835, 1365, 1800))]
                effect = {"type": "OutDoorCleaning", "_broomPositions": marks, "_broomSmokePositions": smokes,
                          "_broom": broom, "_broomSmoke": smoke_o, "_needToEnable": [], "_needToGone": litter}
                icons = [sprite_of("litter_a")]
            elif what == "sign":
                gone = [loc.piece("sign_broken")]
                kids, icons = selection(loc, c, info, kind, "sign")
                effect = {"type": "SelectionTaskCompletion"}
            elif what == "door":
                broken = loc.piece("door_broken", order=1)
                new = loc.piece("door_new", order=1, active=False)
                hammers = [loc.helper(f"hammer_{i}", "Hammer", "hammer", world(x, 640), 0.5) for i, x in
                           enumerate((1230, 1330))]
                effect = {"type": "OutdoorRepair", "_needToEnable": [new], "_needToGone": [broken],
                          "_needToGoneWithAnim": [broken], "_hummers": hammers}
                icons = [sprite_of("door_new")]
            elif what == "flowers":
                flowers = loc.piece("flowers", order=2)
                scissors = [loc.helper(f"flower_scissors_{i}", "Scissors", "scissors", world(x, 700), 0.45)
                            for i, x in enumerate((460, 640))]
                effect = {"type": "GardeningTaskCompletion", "_needToEnable": [flowers], "_scissors": scissors}
                icons = [sprite_of("flowers")]
            elif what == "lamp":
                broken = loc.piece("lamp_broken", order=1)
                fixed = loc.piece("lamp_fixed", order=1, active=False)
                spark = loc.particles("lamp_sparkle", world(1840, 300), sparkle, burst=True)
                effect = {"type": "AddOrRepairItemCompletion", "_needToAppear": [fixed], "_needToGone": [broken],
                          "_particle": spark}
                icons = [sprite_of("lamp_fixed")]
            elif what == "fence":
                broken = loc.piece("fence_broken", order=0)
                fixed = loc.piece("fence_fixed", order=0, active=False)
                hammers = [loc.helper(f"fence_hammer_{i}", "Hammer", "hammer", world(x, 700), 0.5) for i, x in
                           enumerate((1960, 2160))]
                effect = {"type": "OutdoorRepair", "_needToEnable": [fixed], "_needToGone": [broken],
                          "_needToGoneWithAnim": [broken], "_hummers": hammers}
                icons = [sprite_of("fence_fixed")]
            elif what == "windows":
                cracked = [loc.piece("window_cracked_left"), loc.piece("window_cracked_right")]
                clean = [loc.piece("window_clean_left", order=2, active=False),
                         loc.piece("window_clean_right", order=2, active=False)]
                spark = loc.particles("window_sparkle", world(1280, 650), sparkle, burst=True)
                effect = {"type": "AddOrRepairItemCompletion", "_needToAppear": clean, "_needToGone": cracked,
                          "_particle": spark}
                icons = [sprite_of("window_clean_left")]
            elif what == "bench":
                kids, icons = selection(loc, c, info, kind, "bench")
                effect = {"type": "SelectionTaskCompletion"}
            elif what == "hedge":
                gone = [loc.piece("hedge_overgrown", order=1)]
                trimmed = loc.piece("hedge_trimmed", order=1)
                scissors = [loc.helper(f"hedge_scissors_{i}", "Scissors", "scissors", world(x, 600), 0.45)
                            for i, x in enumerate((420, 530, 640))]
                effect = {"type": "GardeningTaskCompletion", "_needToEnable": [trimmed], "_scissors": scissors}
                icons = [sprite_of("hedge_trimmed")]
            elif what == "letterbox":
                box = loc.piece("letterbox", order=2, active=False)
                spark = loc.particles("letterbox_sparkle", world(1440, 660), sparkle, burst=True)
                effect = {"type": "AddOrRepairItemCompletion", "_needToAppear": [box], "_needToGone": [],
                          "_particle": spark}
                icons = [sprite_of("letterbox")]
            elif what == "baskets":
                baskets = [loc.piece(f"basket_{i}", order=2, active=False) for i in range(3)]
                spark = loc.particles("basket_sparkle", world(1280, 460), sparkle, burst=True)
                effect = {"type": "AddOrRepairItemCompletion", "_needToAppear": baskets, "_needToGone": [],
                          "_particle": spark}
                icons = [sprite_of("basket_0")]
            elif what == "graffiti":
                paint = loc.piece("graffiti", order=1)
                broom = loc.helper("wall_brush", "Brush", "broom", world(1560, 520), 0.6)
                smoke_o = loc.particles("wall_foam", world(1560, 550), ["#FFFFFFFF", "#D8F0FF00"])
                marks = [loc.mark(f"brush_at_{i}", world(x, 520)) for i, x in enumerate((1560, 1700))]
                smokes = [loc.mark(f"foam_at_{i}", world(x, 550)) for i, x in enumerate((1560, 1700))]
                effect = {"type": "OutDoorCleaning", "_broomPositions": marks, "_broomSmokePositions": smokes,
                          "_broom": broom, "_broomSmoke": smoke_o, "_needToEnable": [], "_needToGone": [paint]}
                icons = [sprite_of("graffiti")]
            elif what == "unlock":
                kids = []
                loc.piece("door_open", order=3, parent=kids)
                effect = {"type": "UnlockNewLocationTaskCompletion", "_locationType": "RECEPTION"}
                icons = [sprite_of("door_open")]
            refs.append(task_object(loc, c, info, kind, icons, effect, gone, kids, animate_children))
        tasks_by_cluster.append(refs)
    assert count == 13
    # The street's initial look and the way into the reception
    arrow = way(loc, "RECEPTION", world(1280, 680), "meta.location_2")
    before = ["litter_a", "litter_b", "litter_c", "sign_broken", "door_broken", "lamp_broken", "fence_broken",
              "window_cracked_left", "window_cracked_right", "hedge_overgrown", "graffiti"]
    after = ["door_new", "lamp_fixed", "fence_fixed", "window_clean_left", "window_clean_right", "hedge_trimmed",
             "flowers", "letterbox", "basket_0", "basket_1", "basket_2"]
    initial = {"type": "InitialStateOfOtdoorLocation", "_needToEnable": [f"#p_{n}" for n in before],
               "_needToGone": [f"#p_{n}" for n in after]}
    return loc, tasks_by_cluster, [arrow, initial]


def way(loc, target, position, label_key):
    """An arrow to another location: open (a pointer swinging) or locked (a shaking padlock)."""
    oid = f"way_{target.lower()}"
    loc.ids.add(oid)
    x, y = position
    loc.children.append({
        "id": oid, "name": f"WayTo{target.title()}", "transform": {"position": [x, y]},
        "components": [{"type": "BoxCollider2D", "size": [1.6, 1.6]},
                       {"type": "LocationArrowStateController", "_type": target, "_lockedState": f"#{oid}_locked",
                        "_unlockedState": f"#{oid}_open", "_locationName": f"#{oid}_name",
                        "_unlockedColor": "#FFF4D8FF", "_lockedColor": "#9A9A9AFF"}],
        "children": [
            {"id": f"{oid}_open", "name": "Open", "children": [
                {"id": f"{oid}_pointer", "name": "Pointer", "transform": {"scale": 0.55},
                 "components": [{"type": "SpriteRenderer", "sprite": "pointing_hand", "sortingOrder": 30},
                                {"type": "LocationArrow", "from": f"#{oid}_from", "to": f"#{oid}_to"}]},
                {"id": f"{oid}_from", "name": "From", "transform": {"position": [0, 0.55]}},
                {"id": f"{oid}_to", "name": "To", "transform": {"position": [0, 0.25]}}]},
            {"id": f"{oid}_locked", "name": "Locked", "transform": {"scale": 0.6},
             "components": [{"type": "SpriteRenderer", "sprite": "icon_lock", "sortingOrder": 30},
                            {"type": "Animator", "controller": "Anim/MetaLock/MetaLock", "enabled": False}]},
            {"id": f"{oid}_name", "name": "Name", "transform": {"position": [0, -0.75]},
             "components": [{"type": "WorldText", "text": STRINGS[label_key]["en"], "font": "fonts/fonts",
                             "fontSize": 0.34, "boxSize": [3, 0.5], "alignment": "CENTER", "sortingOrder": 31},
                            {"type": "LocalizedText", "key": label_key, "table": "MetaGame/Strings"}]},
        ]})
    return "#" + oid


def root(loc, name, tiles, blur, clusters, intro, extra_components=(), opening=lambda c: f"Cluster_{c}"):
    children = []
    for i, (sprite, x) in enumerate(tiles):
        children.append({"id": f"tile{i}", "name": f"Background_{i}", "transform": {"position": [x, 0]},
                         "components": [{"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": -10}]})
    children.append({"id": "area", "name": "LocationArea", "transform": {"position": [0, 0], "scale": [0.5625, 1.0]},
                     "components": [{"type": "SpriteRenderer", "sprite": blur, "enabled": False}]})
    cluster_objects = []
    for c, refs in enumerate(clusters, start=1):
        cluster_objects.append({"id": f"cluster_{c}", "name": f"Cluster_{c}",
                                "components": [{"type": "Cluster", "_tasksForCurrCluster": refs,
                                                "_conversation": conversation_path(loc.index, opening(c))}]})
    children.append({"id": "clusters", "name": "Clusters", "children": cluster_objects})
    children += loc.children
    return {"id": "root", "name": name,
            "components": [{"type": "SpriteRenderer", "sprite": blur, "sortingOrder": -20, "enabled": False},
                           {"type": "MetaTasksController", "_introConversation": conversation_path(loc.index, intro),
                            "_clustersInCurrLocation": [f"#cluster_{c}" for c in range(1, len(clusters) + 1)],
                            "_needToGoneWithUI": [r for r in extra_components if isinstance(r, str)]},
                           {"type": "BackgroundScaler", "FindableObjectsArea": "#area"}] +
                          [c for c in extra_components if isinstance(c, dict)],
            "children": children}


NEXT_NAME = {2: "Reception", 3: "Office", 4: "Kitchen", 5: "Laboratory", 6: "Restroom", 7: "Balcony"}


def end_conversation(index, kind, i, last):
    if kind == "UNLOCK":
        return f"Unlock_{NEXT_NAME[index + 1]}"
    if index >= 3:
        # The rooms behind the reception share one end per room; the balcony's last task ends the renovation.
        return "All_Done" if index == 7 and last else "Task_Done"
    return f"Task_Done_{(i % 3) + 1}"


def write_tasks(assets, index, clusters):
    i = 0
    total = sum(len(c) for c in clusters)
    for cluster in clusters:
        for info, kind, price, _ in cluster:
            for lang in LANGS:
                write_json(assets / "resources" / "languages" / lang / "MetaGameTasks" / f"Location_{index}" / f"{info}.asset.json",
                           {"type": "MetaGameTaskInfo", "_locationIndex": index, "_starsCount": price,
                            "_description": TASKS[info][lang],
                            "_conversationId": end_conversation(index, kind, i, i + 1 == total)})
            i += 1


def write_conversations(assets, index):
    for name, lines in CONVERSATIONS[index].items():
        speakers = sorted({s for s, _ in lines}, key=lambda s: list(SPEAKERS).index(s))
        conv_id = f"meta_location_{index}_{name.lower()}"
        base = assets / "resources" / "languages"
        write_json(base / "en" / "MetaGameConversations" / f"Location_{index}" / f"{name}.asset.json", {
            "type": "Conversation", "conversationId": conv_id, "needToBlurBackground": False,
            "needToBlockUIBackground": True, "appearingMoment": "META_GAME", "characters": speakers,
            "sides": [SPEAKERS[s] for s in speakers], "sprites": [f"portrait_{s}" for s in speakers],
            "choicePathPrefix": "", "audio": f"sounds/voices/MetaGameConversations/Location_{index}/{name}",
            "order": [s for s, _ in lines], "text": [t["en"] for _, t in lines]})
        for lang in LANGS[1:]:
            write_json(base / lang / "MetaGameConversations" / f"Location_{index}" / f"{name}.asset.json", {
                "type": "Conversation", "conversationId": conv_id, "appearingMoment": "META_GAME",
                "order": [s for s, _ in lines], "text": [t[lang] for _, t in lines]})


def write_art(assets):
    write(assets / "art" / "meta" / "meta_outdoor.svg", art.outdoor_background())
    for name, (x, y, w, h), body in art.outdoor_pieces():
        write(assets / "art" / "meta" / "pieces" / f"outdoor_{name}.svg", art.svg(w, h, "\n".join(body)))
    write(assets / "art" / "downloadable" / "reception.svg", art.reception_background())
    for name, (x, y, w, h), body in art.reception_pieces():
        write(assets / "art" / "downloadable" / "pieces" / f"reception_{name}.svg", art.svg(w, h, "\n".join(body)))
    for _, room, _, _, _ in ROOM_LOCATIONS:
        write(assets / "art" / "downloadable" / f"meta_{room}.svg", rooms.room_background_svg(room))
        for name, (x, y, w, h), body in rooms.room_pieces(room):
            write(assets / "art" / "downloadable" / "pieces" / f"meta_{room}_{name}.svg", art.svg(w, h, "\n".join(body)))


def build_reception(sprite_of):
    boxes = {n: b for n, b, _ in art.reception_pieces()}
    loc = Location(2, "reception_", sprite_of, boxes)
    dust = ["#B8A68AFF", "#B8A68A00"]
    sparkle = ["#FFF2B0FF", "#FFD04000"]
    clusters = []
    for c, cluster in enumerate(RECEPTION, start=1):
        refs = []
        for info, kind, price, what in cluster:
            gone, kids = [], None
            if kind == "CLEANING":
                dirt_name = {"floor": "floor_dirt", "cobwebs": "cobwebs", "window": "window_dirt",
                             "carpet": "carpet_stains", "noticeboard": "noticeboard_messy"}[what]
                dirt = loc.piece(dirt_name, order=3)
                enable = []
                if what == "noticeboard":
                    enable = [loc.piece("noticeboard_tidy", order=2, active=False)]
                x, y, w, h = boxes[dirt_name]
                steps = [x + w * f for f in (0.2, 0.5, 0.8)]
                broom = loc.helper(f"{what}_broom", "Broom", "broom", world(steps[0], y + h / 2), 0.7)
                puff = loc.particles(f"{what}_dust", world(steps[0], y + h * 0.8), dust)
                marks = [loc.mark(f"{what}_broom_at_{i}", world(sx, y + h / 2)) for i, sx in enumerate(steps)]
                puffs = [loc.mark(f"{what}_dust_at_{i}", world(sx, y + h * 0.8)) for i, sx in enumerate(steps)]
                effect = {"type": "CleaningTaskCompletion", "_broomPositions": marks, "_broomSmokePositions": puffs,
                          "_broom": broom, "_broomSmoke": puff, "_needToEnable": enable, "_needToGone": [dirt]}
                icons = [sprite_of("noticeboard_tidy" if what == "noticeboard" else dirt_name)]
            elif kind == "SELECTION":
                kids, icons = selection(loc, c, info, kind, what)
                effect = {"type": "SelectionTaskCompletion"}
            elif kind == "UNLOCK":
                # The door to the office opens; a restore shows it open once the office is unlocked.
                kids = []
                loc.piece("office_door_open", order=3, parent=kids)
                effect = {"type": "UnlockNewLocationTaskCompletion", "_locationType": "OFFICE"}
                icons = [sprite_of("office_door_open")]
            else:
                names = {"ceiling_lamp": ["lamp_new"], "clock": ["clock"], "coat_stand": ["coat_stand"],
                         "coffee_table": ["coffee_table"], "paintings": ["painting_a", "painting_b"],
                         "cabinet": ["cabinet"], "telephone": ["telephone"], "bookcase": ["bookcase"]}[what]
                appear = [loc.piece(n, order=4 if n == "telephone" else 2, active=False) for n in names]
                before = [loc.piece("lamp_broken", order=2)] if what == "ceiling_lamp" else []
                x, y, w, h = boxes[names[0]]
                spark = loc.particles(f"{what}_sparkle", world(x + w / 2, y + h / 2), sparkle, burst=True)
                effect = {"type": "AddOrRepairItemCompletion", "_needToAppear": appear, "_needToGone": before,
                          "_particle": spark}
                icons = [sprite_of(names[0])]
            refs.append(task_object(loc, c, info, kind, icons, effect, gone, kids))
        clusters.append(refs)
    back = way(loc, "OUTDOOR", world(420, 690), "meta.location_1")
    office = way(loc, "OFFICE", world(2150, 690), "meta.location_3")
    return loc, clusters, [back, office]


def build_room(index, sprite_of):
    """A room behind the reception: each task adds or mends one piece; the last opens the next room."""
    _, room, _, next_type, _ = next(r for r in ROOM_LOCATIONS if r[0] == index)
    boxes = {n: b for n, b, _ in rooms.room_pieces(room)}
    order = {n: i + 1 for i, (n, _, _, _) in enumerate(rooms.ROOMS[room])}
    how = {n: h for n, _, _, h in rooms.ROOMS[room]}
    loc = Location(index, f"{room}_", sprite_of, boxes)
    sparkle = ["#FFF2B0FF", "#FFD04000"]
    clusters = []
    for c, cluster in enumerate(room_clusters(index), start=1):
        refs = []
        for info, kind, price, piece in cluster:
            kids = None
            if how[piece] == "unlock":
                kids = []
                loc.piece(piece, order=order[piece], parent=kids)
                effect = {"type": "UnlockNewLocationTaskCompletion", "_locationType": next_type}
            else:
                appear = [loc.piece(piece, order=order[piece], active=False)]
                gone = [loc.piece(f"{piece}_worn", order=order[piece])] if how[piece] == "repair" else []
                x, y, w, h = boxes[piece]
                spark = loc.particles(f"{piece}_sparkle", world(x + w / 2, y + h / 2), sparkle, burst=True)
                effect = {"type": "AddOrRepairItemCompletion", "_needToAppear": appear, "_needToGone": gone,
                          "_particle": spark}
            refs.append(task_object(loc, c, info, kind, [sprite_of(piece)], effect, (), kids))
        clusters.append(refs)
    ways = [way(loc, PREVIOUS[index], world(420, 690), f"meta.location_{index - 1}")]
    if next_type:
        ways.append(way(loc, next_type, world(2150, 690), f"meta.location_{index + 1}"))
    return loc, clusters, ways


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=str(pathlib.Path(__file__).resolve().parent.parent / "assets"))
    args = parser.parse_args()
    assets = pathlib.Path(args.assets)

    write_art(assets)
    meta_scene.write_scene(assets)
    # Location 1, installed: its pictures are frames of the meta atlases
    loc, clusters, arrow = build_outdoor(lambda n: f"outdoor_{n}")
    template = root(loc, "Location_1", [("meta_outdoor_0", 0), ("meta_outdoor_1", 0)], "meta_outdoor_blur",
                    clusters, "Intro", arrow)
    write_json(assets / "resources" / "EpisodePrefabs" / "MetaGame" / "1.template.json", template)
    write_tasks(assets, 1, OUTDOOR)
    write_conversations(assets, 1)

    # Location 2, downloadable: its pictures travel in its packed file
    pictures = lambda n: f"Part1/Downloadable/reception_{n}"  # noqa: E731
    loc2, clusters2, ways = build_reception(pictures)
    template2 = root(loc2, "2", [("Part1/Downloadable/reception_0", -6.4), ("Part1/Downloadable/reception_1", 6.4)],
                     "Part1/Downloadable/reception_blur", clusters2, "Intro", ways)
    folder = assets / "downloadable" / "meta_game_2"
    write_json(folder / "2.template.json", template2)
    write_json(folder / "pack.json", {"pictures": ["Part1/Downloadable/reception_0", "Part1/Downloadable/reception_1"] +
                                      [pictures(n) for n, _, _ in art.reception_pieces()]})
    write_tasks(assets, 2, RECEPTION)
    write_conversations(assets, 2)

    # Locations 3 to 7, downloadable like the reception
    for index, room, _, _, _ in ROOM_LOCATIONS:
        pictures = lambda n, room=room: f"Part1/Downloadable/meta_{room}_{n}"  # noqa: E731
        loc_n, clusters_n, ways_n = build_room(index, pictures)
        tiles = [(f"Part1/Downloadable/meta_{room}_0", -6.4), (f"Part1/Downloadable/meta_{room}_1", 6.4)]
        template_n = root(loc_n, str(index), tiles, f"Part1/Downloadable/meta_{room}_blur", clusters_n, "Intro", ways_n,
                          opening=lambda c: "Cluster_1" if c == 1 else "Cluster_Next")
        folder = assets / "downloadable" / f"meta_game_{index}"
        write_json(folder / f"{index}.template.json", template_n)
        write_json(folder / "pack.json", {"pictures": [t for t, _ in tiles] +
                                          [pictures(n) for n, _, _ in rooms.room_pieces(room)]})
        write_tasks(assets, index, room_clusters(index))
        write_conversations(assets, index)

    for lang in LANGS:
        write_json(assets / "resources" / "languages" / lang / "MetaGame" / "Strings.strings.json",
                   {k: v[lang] for k, v in STRINGS.items()})
        write_json(assets / "resources" / "languages" / lang / "TutorialsInfo" / "packages_screen" / "meta_tutorial_1.asset.json",
                   {"type": "TutorialDialogInfo", "dialogText": META_TUTORIAL[lang]})
    # Every piece of the installed location keeps its whole box, so it sits where it was drawn.
    names = [f"outdoor_{n}" for n, _, _ in art.outdoor_pieces()]
    atlases_path = assets / "art" / "atlases.json"
    atlases = json.loads(atlases_path.read_text(encoding="utf-8"))
    for atlas in atlases["atlases"]:
        if atlas["name"] == "meta_pieces":
            atlas["keepWhole"] = names
    text = atlases_path.read_text(encoding="utf-8")
    start = text.index('{"name": "meta_pieces"')
    end = text.index("}", start) + 1
    entry = next(a for a in atlases["atlases"] if a["name"] == "meta_pieces")
    text = text[:start] + json.dumps(entry) + text[end:]
    atlases_path.write_text(text, encoding="utf-8")
    counts = [(1, OUTDOOR), (2, RECEPTION)] + [(r[0], room_clusters(r[0])) for r in ROOM_LOCATIONS]
    print("; ".join(f"location {i}: {sum(len(c) for c in cl)} tasks in {len(cl)} clusters, "
                    f"{sum(t[2] for c in cl for t in c)} stars" for i, cl in counts) + f"; {len(names)} installed pieces")


if __name__ == "__main__":
    main()
