#!/usr/bin/env python3
"""Makes the folder of a new game, ready for tools/pack.py: a title screen with a list of heroes and a value kept
between runs, and a small map where a 3D walker walks where the ground is touched and casts a spell, with its sound,
and a bolt at a scarecrow; a menu that opens a tree of quests, and a chat pane with a link and an emote.

usage: new_game.py FOLDER [TITLE]

    tools/new_game.py mygame "My Game"
    tools/pack.py mygame build/mygame
    build/release/bin/selkor-host --game build/mygame

FOLDER must not exist yet. It gets scripts/ and layouts/, which are the game's to change, art.py, which paints the
content into data/ (run it again after changing it: PYTHONPATH=tools python3 FOLDER/art.py FOLDER/data), and data/.
docs/content.md explains art.py.
"""

import argparse
import os
import pathlib
import subprocess
import sys
from xml.sax.saxutils import escape

TOOLS = pathlib.Path(__file__).resolve().parent

ART = r'''"""The game's content: a 3D walker, his spell and bolt, and a small map, written below the folder given by
their paths.

usage: PYTHONPATH=tools python3 art.py DATA_FOLDER
"""

import argparse
import math

from formats import map as maps
from formats.asset import LIGHT, PLANE_2D, RING, SPRITE_MODEL, Asset, HostSocket
from formats.attack import AttackEffect, AttackEffectDesc, AttackEvent, FlightHit, FlightHitTransform, Straight
from formats.binary import png, write
from formats.effect import Common, Element, Group
from formats.effect_kinds import Plane2D, Ring, ring_animation
from formats.light import POINT, light
from formats.material import DIFFUSE_MAP, Level, Material, Pass, Slot, TextureLayer
from formats.mesh import normals_uvs, skinned_mesh
from formats.skeleton import Action, Bone, Frame, Skeleton, Track
from formats.sound import tone, wav
from formats.sprite_model import ENDLESS, CombineAction, SpriteModel, Step

# The walker: three boxes on three bones, in metres, facing +z with y up. Name, parent, offset, box corners.
BONES = [
    ("body", None, (0.0, 0.9, 0.0), ((-0.2, 0.0, -0.12), (0.2, 0.9, 0.12))),
    ("left_leg", "body", (0.1, 0.0, 0.0), ((-0.07, -0.9, -0.07), (0.07, 0.0, 0.07))),
    ("right_leg", "body", (-0.1, 0.0, 0.0), ((-0.07, -0.9, -0.07), (0.07, 0.0, 0.07))),
]
RATE = 30  # key frames a second
PIXELS_PER_METRE = 50  # as the script's SetScale; the world measures attack effects in its pixels


def rest(name):
    """A bone's origin in model space; no bone is turned at rest."""
    _name, parent, offset, _box = next(bone for bone in BONES if bone[0] == name)
    base = rest(parent) if parent else (0.0, 0.0, 0.0)
    return tuple(b + o for b, o in zip(base, offset))


def box(bone, corners):
    """The 24 points (four a face, for flat normals), their normals and uvs, and the 12 triangles of a box."""
    origin, (lo, hi) = rest(bone), corners
    points, attributes, triangles = [], [], []
    for axis in range(3):
        for sign in (-1, 1):
            u, v = [a for a in range(3) if a != axis]
            face = []
            for du, dv in ((0, 0), (1, 0), (1, 1), (0, 1)):
                point = [0.0, 0.0, 0.0]
                point[axis] = (hi if sign > 0 else lo)[axis]
                point[u], point[v] = (hi if du else lo)[u], (hi if dv else lo)[v]
                face.append(tuple(o + p for o, p in zip(origin, point)))
            normal = tuple(float(sign) if a == axis else 0.0 for a in range(3))
            # Counter-clockwise seen from outside: (u, v, axis) is a right-handed turn when axis is 1.
            outward = (sign > 0) != (axis == 1)
            base = len(points)
            points += face
            attributes += [(normal, (0.25 + 0.5 * (axis == 2), 0.5))] * 4
            a, b, c, d = base, base + 1, base + 2, base + 3
            triangles += [(a, b, c), (a, c, d)] if outward else [(a, c, b), (a, d, c)]
    return points, attributes, triangles


def walker_mesh():
    points, attributes, skin, triangles = [], [], [], []
    for index, (name, _parent, _offset, corners) in enumerate(BONES):
        p, a, t = box(name, corners)
        triangles += [tuple(len(points) + i for i in triangle) for triangle in t]
        points += p
        attributes += a
        skin += [((1.0, 0.0, 0.0, 0.0), (index, 0, 0, 0))] * len(p)
    # Each offset takes model space into its bone's space at rest.
    offsets = {i: (1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, *(-c for c in rest(name)), 1.0)
               for i, (name, *_rest) in enumerate(BONES)}
    return skinned_mesh(points, skin, triangles, [(list(range(len(BONES))), len(triangles))], offsets,
                        normals_uvs(attributes))


def action(name, seconds, swing):
    """A loop whose legs swing by `swing` radians; the last key repeats the first so that it closes."""
    count = round(seconds * RATE) + 1
    tracks = []
    for index, (bone, _parent, offset, _box) in enumerate(BONES):
        side = {"left_leg": 1, "right_leg": -1}.get(bone, 0)
        frames = []
        for k in range(count):
            angle = side * swing * math.sin(k / (count - 1) * math.tau)
            frames.append(Frame(translation=offset, rotation=(math.sin(angle / 2), 0.0, 0.0, math.cos(angle / 2))))
        tracks.append(Track(index, seconds, frames))
    return Action(name, tracks)


def write_walker(root):
    """"/model/walker/" holds the skeleton, the mesh, its material and skin; "/model/3_swalker/default.spr" is the
    sprite model that the world's sprites name as "3_swalker", with the actions "stand" and "walk"."""
    children = {name: [i for i, bone in enumerate(BONES) if bone[1] == name] for name, *_ in BONES}
    bones = [Bone(i, name, -1 if parent is None else [b[0] for b in BONES].index(parent), children[name], offset)
             for i, (name, parent, offset, _box) in enumerate(BONES)]
    skeleton = Skeleton("walker", bones, [action("stand", 2.0, 0.0), action("walk", 0.8, 0.6)],
                        host_sockets=[HostSocket("chest", bone="body")])
    write(root, "/model/walker/walker.skel", skeleton.encode())
    write(root, "/model/walker/walker.mdl", walker_mesh().encode())
    material = Material([Level(0.0, {0: Pass(flags=DIFFUSE_MAP, slots={0: Slot("/model/walker/skin.png", uv=0)})})],
                        textures_in_dir=0)
    write(root, "/model/walker/walker.mat", material.encode())
    skin = png(2, 1, lambda x, y: (200, 90, 60, 255) if x == 0 else (240, 210, 150, 255))  # sides, front and back
    write(root, "/model/walker/skin.png", skin)
    actions = [CombineAction(name, steps=[Step(name, repeat=ENDLESS)]) for name in ("stand", "walk")]
    # "cast" stands once and, half a second in, fires the bolt from the chest at the target that the script names.
    # Its effects measure in metres, as the walker does: the event scales them to the world's pixels.
    metres = (PIXELS_PER_METRE,) * 3
    bolt = AttackEvent(AttackEffectDesc("/skill/bolt.ate",
                                        FlightHitTransform(emit_scale=metres, hit_scale=metres),
                                        emit_host_socket_name="chest")).encode()
    actions.append(CombineAction("cast", steps=[Step("stand")], attack_events={0.5: [bolt]}))
    model = SpriteModel("/model/walker/walker.skel", mesh_dir="/model/walker", actions=actions)
    write(root, "/model/3_swalker/default.spr", Asset(SPRITE_MODEL, body=model.encode()).encode())


def write_spell(root):
    """"/effect/3d/spell.aef", which scripts name "3d/effect/3d/spell": a ring that grows round the feet under a blue
    light, for a second and a half; and its sound, "/sound/spell.wav"."""
    ring_picture = png(32, 32, lambda x, y: (120, 210, 255, int(255 * y / 31)))
    write(root, "/effect/3d/ring.png", ring_picture)
    ring = Element(RING, end=1.5, common=Common(blend_mode=1, layers=[TextureLayer("/effect/3d/ring.png")]),
                   tail=Ring(segments=32, outer=1.2, inner=0.3, height=0.05).encode(),
                   mesh_animations=[ring_animation({0.0: (0.1, 0.3, 0.0), 1.5: (1.0, 1.4, 0.05)})])
    glow = Element(LIGHT, end=1.5, tail=light(POINT, color=(0.4, 0.8, 1.0, 1.0), position=(0.0, 0.5, 0.0),
                                              range_=4.0), translation=(0.0, 0.5, 0.0))
    write(root, "/effect/3d/spell.aef", Group([ring, glow]).encode())
    write(root, "/sound/spell.wav", wav(tone(0.5, 660.0)))


def bolt_picture(x, y):
    """A violet disc, opaque over its middle half and fading out to the edge of the 32 x 32 picture."""
    reach = math.hypot(x - 15.5, y - 15.5) / 15.5
    return (200, 60, 255, int(255 * min(1.0, max(0.0, 2 - 2 * reach))))


def write_bolt(root):
    """"/skill/bolt.ate": a violet disc under its light that flies straight at the target, where a larger one
    flashes under a white light. A light only lights what others draw: the discs are what is seen."""
    write(root, "/effect/3d/bolt.png", png(32, 32, bolt_picture))

    def glow(metres, color, seconds):
        disc = Element(PLANE_2D, end=seconds, common=Common(blend_mode=0, layers=[TextureLayer("/effect/3d/bolt.png")]),
                       tail=Plane2D(width=metres, height=metres).encode())
        lit = Element(LIGHT, end=seconds, tail=light(POINT, color=color, range_=3.0))
        return Group([disc, lit]).encode()

    write(root, "/effect/3d/bolt.amd", glow(0.8, (0.8, 0.4, 1.0, 1.0), 5.0))
    write(root, "/effect/3d/bolt_hit.amd", glow(1.6, (1.0, 1.0, 1.0, 1.0), 0.5))
    flight = FlightHit("/effect/3d/bolt.amd", flight_max_life=3.0,
                       strategy=Straight(init_velocity=8.0 * PIXELS_PER_METRE),
                       hit_effect_file="/effect/3d/bolt_hit.amd", hit_max_life=0.5)
    write(root, "/skill/bolt.ate", AttackEffect(flight).encode())


def write_map(root):
    """"/map/field/map.rmp", 2048 x 1024 pixels of grass on eight big tiles of two pictures, with its maze
    "field/maze.dat", where the bit 1 blocks walking: here round a pond, which the ground does not show."""
    write(root, maps.TILE_TABLE_PATH, maps.tile_table(big={1: "grass"}))
    for number in range(2):
        grass = png(512, 512, lambda x, y: (70 + 20 * number, 120 + (x * 7 + y * 13) % 23, 60, 255))
        write(root, maps.large_tile_path("grass", number, big=True), grass)
    field = maps.Map(2048, 1024)
    field.big.fill(lambda column, row: maps.large_tile(1, (column + row) % 2))
    write(root, "/map/field/map.rmp", field.encode())
    pond = lambda x, y: 1 if (x - 60) ** 2 + (y - 40) ** 2 < 64 else 0  # cells of 24 x 16 pixels
    write(root, "/map/field/maze.dat", maps.maze(2048 // 24, 1024 // 16, pond))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("data", metavar="DATA_FOLDER", help="the folder that the content is written below")
    root = parser.parse_args().data
    write_walker(root)
    write_spell(root)
    write_bolt(root)
    write_map(root)
'''

TITLE_LAYOUT = """<GUILayout>
    <Window Type="DefaultLook/StaticImage" Name="Title">
        <Property Name="UnifiedAreaRect" Value="{{0,0},{0,0},{1,0},{1,0}}"/>
        <Window Type="DefaultLook/StaticText" Name="Title/Name">
            <Property Name="UnifiedAreaRect" Value="{{0.2,0},{0.2,0},{0.8,0},{0.35,0}}"/>
            <Property Name="Font" Value="title-14"/>
            <Property Name="HorzFormatting" Value="CentreAligned"/>
            <Property Name="Text" Value="@TITLE@"/>
        </Window>
        <Window Type="DefaultLook/StaticText" Name="Title/Visits">
            <Property Name="UnifiedAreaRect" Value="{{0.2,0},{0.36,0},{0.8,0},{0.42,0}}"/>
            <Property Name="HorzFormatting" Value="CentreAligned"/>
        </Window>
        <Window Type="DefaultLook/Button" Name="Title/Start">
            <Property Name="UnifiedAreaRect" Value="{{0.4,0},{0.5,0},{0.6,0},{0.5,56}}"/>
            <Property Name="Text" Value="Start"/>
        </Window>
        <Window Type="DefaultLook/Listbox" Name="Title/Heroes">
            <Property Name="UnifiedAreaRect" Value="{{0.4,0},{0.5,80},{0.6,0},{0.5,220}}"/>
        </Window>
    </Window>
</GUILayout>
"""

FIELD_LAYOUT = """<GUILayout>
    <Window Type="DefaultWindow" Name="Field">
        <Property Name="UnifiedAreaRect" Value="{{0,0},{0,0},{1,0},{1,0}}"/>
        <Window Type="DefaultLook/RichEditbox" Name="Field/Chat">
            <Property Name="UnifiedAreaRect" Value="{{0,16},{1,-176},{0.5,0},{1,-16}}"/>
        </Window>
        <Window Type="DefaultLook/Menubar" Name="Field/Menu">
            <Property Name="UnifiedAreaRect" Value="{{0,16},{0,16},{0,176},{0,76}}"/>
            <Window Type="DefaultLook/MenuItem" Name="Field/Journal">
                <Property Name="Text" Value="Journal"/>
                <Window Type="DefaultLook/PopupMenu" Name="Field/JournalMenu">
                    <Window Type="DefaultLook/MenuItem" Name="Field/ShowQuests">
                        <Property Name="Text" Value="Quests"/>
                    </Window>
                </Window>
            </Window>
        </Window>
        <Window Type="DefaultLook/Tree" Name="Field/Quests">
            <Property Name="UnifiedAreaRect" Value="{{1,-316},{0,16},{1,-16},{0,256}}"/>
            <Property Name="Visible" Value="False"/>
        </Window>
        <Window Type="DefaultLook/Button" Name="Field/Spell">
            <Property Name="UnifiedAreaRect" Value="{{1,-176},{1,-72},{1,-16},{1,-16}}"/>
            <Property Name="Text" Value="Spell"/>
        </Window>
    </Window>
</GUILayout>
"""

INIT = r'''-- @TITLE@: a title screen where a hero is chosen, then a field where the 3D walker goes where the ground is
-- touched and casts a spell at a scarecrow.
-- The library calls the functions of this table by name.
orvo = {LuaUIEventManager = {}, LuaUIIMEManager = {}}

local app = GetGameApplication()
local engine = Zandrel.GetEngine()
local world = engine:GetWorld()
local gui, windows, walker, scarecrow
local heroName = "the walker"

local function on(event, handler)
    app:SetEventHandler(CGameApplication["AE_" .. event], function(...)
        handler(...)
        return true  -- a map's loading goes on only while its progress is answered with true
    end)
end

--- A layout, or nil after a line in Gui.log that says why.
local function open(file)
    local root = windows:loadWindowLayout(file)
    if not root then print("the layout " .. file .. " did not load; see Gui.log") end
    return root
end

--- The number of runs so far, kept in the application's directory.
local function countVisit()
    local path = CFileUtil:GetDocDir() .. "/visits.txt"
    local file = io.open(path, "r")
    local visits = (file and tonumber(file:read("*a")) or 0) + 1
    if file then file:close() end
    file = assert(io.open(path, "w"))
    file:write(visits)
    file:close()
    return visits
end

local function openChat()
    local chat = windows:getWindow("Field/Chat")
    chat:setReadOnly(true)
    -- An emote shows once the game hands out its pictures: the chat asks for one at each frame of each emote.
    local art = Gui.ImagesetManager:getSingleton():get("DefaultLook")
    gui:subscribeEvent("EmotionFrameChange", function(args)
        local emote = tolua.cast(args.component, "Gui::RichEditboxEmotionComponent")
        emote:setImage(art:getImage(emote:GetAniID() % 2 == 0 and "Spark2" or "Spark1"))
    end)
    chat:SetEmotionScale(0.34, 0.34)  -- the pictures are 96 pixels; a line is about 32
    chat:AppendParseText('<T t="Welcome! "/><E e="1"/><B/><L t="Cast the spell" c="FFFFE08A"/>')
    chat:Refresh()
    -- A link fires LinkClick on itself, not on the chat box.
    chat:GetFirstLinkTextCpn():subscribeEvent("LinkClick", function() print("the link was clicked") end)
end

local function openHeroes()
    local heroes = windows:getWindow("Title/Heroes")
    for id, name in ipairs({"Ann", "Bo", "Cy"}) do heroes:addItem(Gui.createListboxTextItem(name, id)) end
    heroes:subscribeEvent("ItemSelectionChanged", function()
        local chosen = heroes:getFirstSelectedItem()
        if chosen then heroName = chosen:getText() print("playing " .. heroName) end
    end)
end

local function openJournal()
    local quests = windows:getWindow("Field/Quests")
    local chapter = Gui.createTreeItem("The scarecrow", 1)
    quests:addItem(chapter)
    chapter:addItem(Gui.createTreeItem("Cast the spell at it", 11))
    quests:subscribeEvent("ItemSelectionChanged", function()
        local chosen = quests:getLastSelectedItem()
        if chosen then print("quest: " .. chosen:getText()) end
    end)
    windows:getWindow("Field/ShowQuests"):subscribeEvent("Clicked", function() quests:show() end)
end

--- The bolts in flight, by the number that SetAttackTarget gave them.
local bolts, lastBolt = {}, 0
orvo.LuaAttackHandler = {OnHitTarget = function(bolt)
    if bolts[bolt] then print("the bolt hit " .. bolts[bolt]) end
    bolts[bolt] = nil
end}
app:SetHandleAttackFunction()

local function cast()
    walker:StopMove()
    local x, y = walker:GetLocationXY()
    local tx, ty = scarecrow:GetLocationXY()
    walker:SetDirection(tx - x, ty - y)
    lastBolt = lastBolt + 1
    if walker:SetAttackTarget(lastBolt, scarecrow) then bolts[lastBolt] = "the scarecrow" end
    walker:PlayAction("cast")  -- its combine action fires the bolt
    walker:PlayEffect("3d/effect/3d/spell", Zandrel.CPOINT(0, 0), 1, "", true)  -- at its feet, once
    Fennibar.MSoundManager:GetInstance():PlayEffect("/sound/spell.wav", 1)
    print(heroName .. " casts the spell")
end

--- A 3D character standing at (x, y) of the map.
local function newWalker(x, y)
    local sprite = world:NewSprite("3_swalker")  -- a model name that starts with "3" is a 3D character
    sprite:SetScale(50)  -- world pixels to the metre
    sprite:SetDefaultAction("stand")
    sprite:SetMoveMask(1)
    sprite:SetLocationXY(x, y)
    return sprite
end

local function enterField()
    gui:setGUISheet(open("/ui/layouts/field.layout"))
    openChat()
    openJournal()
    windows:getWindow("Field/Spell"):subscribeEvent("MouseClick", cast)
    -- A touch that no other window takes walks the walker there.
    windows:getWindow("Field"):subscribeEvent("MouseButtonDown", function(touch)
        local view, scale = world:GetViewport(), world:GetScale()
        walker:MoveTo(view.left + touch.position.x / scale, view.top + touch.position.y / scale)
    end)
    walker, scarecrow = newWalker(1024, 512), newWalker(1324, 452)
    world:AttachCameraTo(walker)
    world:LoadMap("field", "field/maze.dat", 1024, 512, true)
end

on("Init", function(step)
    if step ~= 1 then return end
    gui, windows = Gui.System:getSingleton(), Gui.WindowManager:getSingleton()
    gui:SetAdapter(g_adapter)
    gui:notifyDisplaySizeChanged(Gui.Size(g_adapter:GetLogicWidth(), g_adapter:GetLogicHeight()))
    Gui.SchemeManager:getSingleton():create("/ui/schemes/defaultlook.scheme")
    gui:setDefaultFetchFont("sysfont-14")
    gui:setGUISheet(open("/ui/layouts/title.layout"))
    windows:getWindow("Title/Visits"):setText("Visit " .. countVisit())
    windows:getWindow("Title/Start"):subscribeEvent("MouseClick", enterField)
    openHeroes()
end)
on("3DSpriteLoaded", function(sprite)
    if tolua.cast(sprite, "Zandrel::ISprite") == walker then print(heroName .. " has loaded") end
end)
on("UpdateSpriteMove", function(sprite, kind)
    if kind == 3 and tolua.cast(sprite, "Zandrel::ISprite") == walker then print(heroName .. " has arrived") end
end)
on("LoadingMapProgress", function(percent)
    if percent == 100 then print("the field has loaded") end
end)
on("Tick", function(_, delta)
    if gui then gui:injectTimePulse(delta / 1000) end
    if walker then
        local action = walker:IsMoving() and "walk" or "stand"
        if action ~= walker:GetDefaultAction() then walker:SetDefaultAction(action) end
    end
end)
on("RenderUI", function() if gui then gui:renderGUI() end end)

'''


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", metavar="FOLDER", type=pathlib.Path, help="the game's folder, made here")
    parser.add_argument("title", metavar="TITLE", nargs="?", help="the title on its first screen (default: the folder's name)")
    options = parser.parse_args(arguments)
    folder = options.folder
    title = folder.name if options.title is None else options.title
    if folder.exists():
        sys.exit(f"new_game.py: {folder} exists already")
    files = {"art.py": ART, "scripts/init.lua": INIT.replace("@TITLE@", title.replace("\n", " ")),
             "layouts/title.layout": TITLE_LAYOUT.replace("@TITLE@", escape(title, {'"': "&quot;"})),
             "layouts/field.layout": FIELD_LAYOUT}
    for path, text in files.items():
        (folder / path).parent.mkdir(parents=True, exist_ok=True)
        (folder / path).write_text(text)
    # By absolute paths, which no interpreter or script takes for an option, whatever the folder's name.
    environment = dict(os.environ, PYTHONPATH=str(TOOLS))
    painted = subprocess.run([sys.executable, "-B", str(folder.resolve() / "art.py"), str(folder.resolve() / "data")],
                             env=environment)
    if painted.returncode:
        sys.exit(f"new_game.py: {folder / 'art.py'} failed with status {painted.returncode}")
    named = f"-- {folder}" if str(folder).startswith("-") else str(folder)
    print(f"made {folder}; pack it with tools/pack.py {named} OUT and run it with selkor-host --game OUT")


if __name__ == "__main__":
    main(sys.argv[1:])
