#!/usr/bin/env python3
"""Writes the map screen and the home screen: the sprites under assets/art/map
and assets/art/home, and the templates templates/map/LevelMenuBoard,
templates/map/MapArrows, templates/map/LockOverlay and templates/home/Home.
Scenery objects are named as the map screen's fields (single objects by name;
a list is an object of that name whose children are its elements). Objects
that the opening routines pop are authored at 0 on the popped axis. Edit the
tables here and run the script; its output is committed."""
import json, os, re, sys

sys.path.insert(0, os.path.dirname(__file__))
import map_art

ROOT = os.path.join(os.path.dirname(__file__), '..')
ART = os.path.join(ROOT, 'assets', 'art')
TPL = os.path.join(ROOT, 'assets', 'scenes', 'templates')
KEEP = os.path.join(os.path.dirname(__file__), 'map_screen_keep.json')

# The palettes, read from the level tuner so the backgrounds follow them.
rows = re.findall(r'/\*\s*(\d+) \*/ \{([^}]*)\}', open(os.path.join(ROOT, 'src', 'levels', 'Tuner.cpp')).read())
PAL = [[None] * 20 for _ in range(9)]
for idx, body in rows:
    for m, v in enumerate(re.findall(r'0x([0-9A-Fa-f]{6})', body)):
        PAL[m][int(idx)] = '#' + v.upper()

BUTTON_COUNTS = [3, 7, 10, 10, 10, 10, 10, 15, 15]
FIRST_LEVEL = [0, 3, 10, 20, 30, 40, 50, 60, 75]


def rect(x, y, w, h, pivot=(0.5, 0.5), anchor=(0.5, 0.5)):
    return {'anchor': list(anchor), 'pivot': list(pivot), 'anchored': [x, y], 'size': [w, h]}


def image(sprite, color, **kw):
    c = {'type': 'Image', 'sprite': sprite, 'color': color, 'raycastTarget': False}
    c.update(kw)
    return c


def pal(m, i):
    return f'palette:{m}:{i}'


# ---- Scenery ------------------------------------------------------------------
# (name, sprite, x, y, w, h, palette index, pop axis 'x'|'y'|'xyz'|None, pivot, extras)
BOTTOM, TOP, MID = (0.5, 0), (0.5, 1), (0.5, 0.5)
# A box that fills its parent exactly.
STRETCH = {'stretch': True, 'size': [0, 0]}


def obj(name, sprite, x, y, w, h, ci, pop=None, pivot=BOTTOM, **extra):
    return dict(name=name, sprite=sprite, x=x, y=y, w=w, h=h, ci=ci, pop=pop, pivot=pivot, **extra)


def lst(name, elements):
    return dict(name=name, list=elements)


SCENERY = [
    # 1 Late Night Bar
    [obj('Map1_LightBg', 'glow', 0, 470, 760, 760, 13, pivot=MID),
     obj('Map1_Light', 'light_cone', 0, 660, 520, 800, 13, pivot=TOP, active=False),
     obj('Map1_Chandelier', 'chandelier', 0, 820, 320, 277, 1, 'y', TOP),
     obj('Map1_Table', 'bar_counter', 0, -90, 1000, 260, 7, 'y'),
     obj('Map1_Faucet', 'faucet', -300, 170, 150, 225, 13, 'y'),
     obj('Map1_Wine', 'bottle', 170, 170, 100, 283, 0, 'y'),
     obj('Map1_HighCup', 'glass_high', -110, 170, 90, 195, 13, 'y'),
     obj('Map1_LowCup', 'glass_low', 40, 170, 120, 120, 1, 'y'),
     obj('Map1_Chair', 'stool', 330, -150, 170, 312, 1, 'y')],
    # 2 Desert Dawn
    [obj('Map2_Sun', 'sun', 0, 300, 520, 520, 13, 'y'),
     lst('Map2_Banner', [obj('Map2_Banner_0', 'bunting', 0, 1000, 1100, 176, 16, 'y', TOP),
                         obj('Map2_Banner_1', 'bunting', 0, 880, 1100, 176, 0, 'y', TOP)]),
     obj('Map2_Floor', 'ground', 0, -160, 1100, 330, 0),
     lst('Map2_Cactus', [obj('Map2_Cactus_0', 'cactus', -380, 40, 200, 360, 11, 'y'),
                         obj('Map2_Cactus_1', 'cactus', 390, 20, 170, 306, 11, 'y'),
                         obj('Map2_Cactus_2', 'cactus', -230, 0, 110, 198, 7, 'y')]),
     obj('Map2_Hat', 'sombrero', 90, -20, 340, 162, 16),
     lst('Map2_HatDots', [obj(f'Map2_HatDots_{i}', 'dot', -50 + i * 40 + 90, 0 + (8 if i in (0, 7) else 14), 18, 18, 13)
                          for i in range(8)])],
    # 3 Lovely Bistro
    [obj('Map3_LightBg', 'glow', 0, 620, 820, 820, 14, pivot=MID),
     obj('Map3_LightImage', 'light_cone', 0, 1136, 620, 1100, 14, pivot=TOP, active=False),
     obj('Map3_Floor', 'floor', 0, -160, 1100, 260, 17),
     obj('Map3_DarkChair2', 'chair', 440, -40, 130, 208, 18),
     obj('Map3_Umberlla', 'umbrella', 0, 170, 560, 560, 1, 'x'),
     obj('Map3_Chair', 'chair', -300, -130, 190, 304, 2, 'xyz'),
     obj('Map3_Chair2', 'chair', 300, -130, 190, 304, 2, 'xyz'),
     obj('Map3_Table', 'cafe_table', 0, -130, 380, 317, 14, 'y'),
     obj('Map3_Cup', 'cup', -130, 187, 90, 77, 1, 'y'),
     obj('Map3_Wine', 'wine_glass', -50, 187, 60, 130, 16, 'y'),
     obj('Map3_Food', 'food', 50, 187, 120, 80, 13, 'y'),
     obj('Map3_Cup2', 'cup', 135, 187, 90, 77, 2, 'y'),
     obj('Map3_Plant', 'plant', -440, -130, 200, 283, 16, 'y')],
    # 4 Dressing Room
    [obj('Map4_Floor', 'floor', 0, -160, 1100, 260, 17),
     obj('Map4_LightImage', 'glow', -362, 368, 300, 300, 14, pivot=MID),
     obj('Map4_LightImage2', 'glow', 62, 368, 300, 300, 14, pivot=MID),
     obj('Map4_Mirror', 'mirror', -150, 150, 360, 446, 3, 'xyz'),
     lst('Map4_MirrorCosmic', [obj(f'Map4_MirrorCosmic_{i}', 'bulb', x, y, 60, 60, 14, 'y', MID)
                               for i, (x, y) in enumerate([(-360, 380), (-290, 620), (-10, 620), (60, 380)])]),
     obj('Map4_Table', 'vanity', -150, -130, 600, 223, 0, 'x'),
     lst('Map4_Cosmic', [obj('Map4_Cosmic_0', 'perfume', -390, 93, 70, 126, 4, 'y'),
                         obj('Map4_Cosmic_1', 'lipstick', -320, 93, 36, 108, 16, 'y'),
                         obj('Map4_Cosmic_2', 'perfume', 40, 93, 60, 108, 16, 'y'),
                         obj('Map4_Cosmic_3', 'lipstick', 100, 93, 36, 108, 4, 'y')]),
     obj('Map4_Chair', 'stool', -150, -160, 150, 275, 4, 'y'),
     obj('Map4_Mirrorhanger', 'clothes_rack', 350, -130, 330, 330, 8, 'y'),
     obj('Map4_Hanger', 'hanger', 350, 560, 190, 133, 14, 'y')],
    # 5 Aromatic Cellar
    [obj('Map5_LightBgImage', 'glow', 0, 640, 900, 900, 14, pivot=MID),
     obj('Map5_LightImage', 'light_cone', 0, 950, 600, 1100, 13, pivot=TOP, active=False),
     obj('Map5_Floor', 'floor', 0, -160, 1100, 260, 15),
     # The drape whole inside a 9:21 screen; the lantern above the map's dot row.
     obj('Map5_Cloth', 'drape', -300, 1136, 240, 383, 16, 'y', TOP),
     obj('Map5_Chandelier', 'lantern', 0, 1136, 130, 200, 0, 'y', TOP),
     lst('Map5_Fire', [obj(f'Map5_Fire_{i}', 'flame', -250 + i * 100, 520, 46, 74, 0, 'y') for i in range(6)]),
     obj('Map5_BeerMachine', 'keg_tap', -270, -130, 320, 360, 1, 'x'),
     obj('Map5_Box', 'crate', 290, -130, 300, 220, 7, 'y'),
     obj('Map5_Wine', 'bottle', 240, 90, 80, 227, 0, 'y'),
     obj('Map5_Cup', 'glass_low', 350, 90, 100, 100, 13, 'y')],
    # 6 Scarlet Room
    [lst('Map6_Cloth', [obj('Map6_Cloth_0', 'drape', 0, 1136, 1100, 300, 16, 'y', TOP),
                        obj('Map6_Cloth_1', 'drape', -430, 1136, 300, 900, 9, 'y', TOP),
                        obj('Map6_Cloth_2', 'drape', 430, 1136, 300, 900, 9, 'y', TOP)]),
     obj('Map6_Coffin', 'coffin', 370, -140, 250, 433, 17, 'x'),
     obj('Map6_Table', 'desk', -120, -140, 640, 224, 1, 'y'),
     lst('Map6_Candle', [obj('Map6_Candle_0', 'candle', -390, 84, 64, 192, 13, 'y'),
                         obj('Map6_Candle_1', 'candle', 150, 84, 64, 192, 13, 'y')]),
     lst('Map6_Fire', [obj('Map6_Fire_0', 'flame', -390, 270, 44, 70, 14, 'y'),
                       obj('Map6_Fire_1', 'flame', 150, 270, 44, 70, 14, 'y')]),
     lst('Map6_Parchment', [obj('Map6_Parchment_0', 'parchment', -255, 84, 150, 185, 13, 'y'),
                            obj('Map6_Parchment_1', 'parchment', -100, 84, 130, 160, 14, 'y')]),
     obj('Map6_Ink', 'ink', 30, 84, 90, 90, 18, 'y'),
     obj('Map6_Quill', 'quill', 40, 130, 70, 210, 14, 'y')],
    # 7 By The Sea
    [obj('Map7_Roof', 'thatch_roof', 0, 1136, 1100, 330, 0, 'y', TOP),
     obj('Map7_Bulb', 'string_lights', 0, 780, 1000, 120, 13, 'x', TOP),
     lst('Map7_BulbSplit', [obj(f'Map7_BulbSplit_{i}', 'bulb', x, y, 56, 56, 14, None, MID)
                            for i, (x, y) in enumerate([(-300, 680), (0, 650), (300, 680)])]),
     obj('Map7_Table', 'bench', 0, -140, 720, 240, 15, 'y'),
     obj('Map7_Drum', 'drum', -420, -160, 170, 238, 7, 'x'),
     obj('Map7_Chair', 'stool', 420, -160, 150, 275, 0, 'y'),
     obj('Map7_DrinkGroup', 'coconut_drinks', -90, 100, 280, 171, 1, 'y'),
     obj('Map7_DrinkLeaf', 'palm_leaf', -30, 240, 180, 120, 14, 'x'),
     obj('Map7_Uklele', 'ukulele', 220, 100, 110, 302, 14, 'xyz', rot=-14)],
    # 8 In The Clouds
    # The clouds drift across the whole width: all below the map's dot row
    # and the top buttons.
    [lst('Map8_Cloud', [obj(f'Map8_Cloud_{i}', 'cloud', x, y, 400, 220, 14, 'cloud', MID)
                        for i, (x, y) in enumerate([(-380, 690), (120, 650), (420, 610), (-180, 570), (300, 530),
                                                    (-420, 490), (60, 450), (420, 410), (-260, 370)])]),
     lst('Map8_Mountain', [obj(f'Map8_Mountain_{i}', 'mountain', x, y, w, h, ci, p)
                           for i, (x, y, w, h, ci, p) in enumerate([(-380, 120, 460, 307, 17, 'y'), (-110, 120, 420, 280, 8, 'y'),
                                                                  (170, 120, 480, 320, 17, 'y'), (420, 120, 400, 267, 8, 'y'),
                                                                  (-520, -160, 420, 520, 18, 'x'), (520, -160, 420, 520, 18, 'x')])]),
     lst('Map8_Castal', [obj('Map8_Castal_0', 'castle', 230, 60, 260, 299, 14, 'y'),
                         obj('Map8_Castal_1', 'castle', -300, 200, 180, 207, 14, 'y', alpha=0.2)]),
     lst('Map8_Ground', [obj('Map8_Ground_0', 'hill', 0, -160, 1100, 286, 8, 'y'),
                         obj('Map8_Ground_1', 'hill', 0, 60, 1100, 200, 14, 'y', alpha=0.2)]),
     lst('Map8_Ground2', [obj('Map8_Ground2_0', 'hill', 0, -200, 1100, 180, 15, 'y'),
                          obj('Map8_Ground2_1', 'hill', 0, 110, 900, 140, 14, 'y', alpha=0.2)]),
     lst('Map8_Tree', [obj('Map8_Tree_0', 'tree_round', -360, -80, 190, 285, 1, 'y'),
                       obj('Map8_Tree_1', 'tree_round', 330, 200, 110, 165, 14, 'y', alpha=0.2)]),
     obj('Map8_Tree2', 'pine', -190, -100, 170, 298, 16, 'y'),
     lst('Map8_Bridge', [obj('Map8_Bridge_0', 'bridge', 20, -40, 360, 120, 0, 'x'),
                         obj('Map8_Bridge_1', 'bridge', -40, 190, 240, 80, 14, 'x', alpha=0.2)])],
    # 9 Summer Paradise
    [lst('Map9_Mountain', [obj('Map9_Mountain_0', 'island_hill', -250, -40, 640, 274, 17, 'y'),
                           obj('Map9_Mountain_1', 'island_hill', 300, -60, 700, 300, 19, 'y')]),
     lst('Map9_Tree', [obj(f'Map9_Tree_{i}', 'palm_trunk', x, y, w, h, 7, 'x', rot=r)
                       for i, (x, y, w, h, r) in enumerate([(-430, -60, 90, 292, 8), (-300, -20, 80, 260, -6),
                                                          (330, -70, 90, 292, -8), (460, -90, 80, 260, 6),
                                                          (-40, -100, 110, 380, 3)])]),
     lst('Map9_House', [obj('Map9_House_0', 'beach_hut', -170, 20, 210, 198, 0, 'y'),
                        obj('Map9_House_1', 'beach_hut', 170, -10, 180, 170, 16, 'y')]),
     obj('Map9_Boat', 'boat', 100, -180, 280, 213, 14, 'y'),
     lst('Map9_TreeLeaf', [obj(f'Map9_TreeLeaf_{i}', 'palm_leaf', x, y, 200, 133, 3, 'y', (0, 0), rot=r)
                           for i, (x, y, r) in enumerate([(-450, 220, 20), (-330, 230, 150), (300, 210, 25),
                                                        (440, 170, 160), (-60, 270, 30), (-40, 280, 150)])])],
]

# Backgrounds: top and bottom colour (palette entries), and a pattern.
BG = [(18, 12, 'wall'), (12, 16, 'dunes'), (18, 12, 'wall'), None, (18, 12, 'bricks'),
      (18, 12, 'wall'), (12, 16, 'sea'), None, (12, 16, 'sea')]


def background_svg(m):
    top, bottom, kind = BG[m]
    t, b = PAL[m][top], PAL[m][bottom]
    # Bands from the top colour to the bottom one (flat, no gradients).
    body = [f'<rect width="600" height="1200" fill="{t}"/>']
    body += [f'<rect y="{300 + i * 90}" width="600" height="{900 - i * 90}" fill="{b}" fill-opacity="{0.12 + i * 0.06:.2f}"/>'
             for i in range(5)]
    light = PAL[m][17]
    if kind == 'wall':
        body += [f'<rect x="{x}" y="0" width="40" height="1200" fill="{light}" fill-opacity="0.12"/>' for x in range(20, 600, 120)]
    elif kind == 'bricks':
        for r, y in enumerate(range(0, 1200, 60)):
            for x in range(-60 if r % 2 else 0, 600, 120):
                body.append(f'<rect x="{x + 4}" y="{y + 4}" width="112" height="52" rx="8" fill="{light}" fill-opacity="0.14"/>')
    elif kind == 'dunes':
        body.append(f'<path d="M0 760 Q150 700 300 740 Q450 780 600 720 L600 1200 L0 1200 Z" fill="{PAL[m][7]}" fill-opacity="0.5"/>')
    elif kind == 'sea':
        body.append(f'<rect x="0" y="760" width="600" height="440" fill="{PAL[m][15] if m == 6 else PAL[m][17]}"/>')
        body += [f'<rect x="{40 + (i * 170) % 520}" y="{800 + i * 60}" width="90" height="8" rx="4" fill="#FFFFFF" fill-opacity="0.25"/>'
                 for i in range(7)]
    return '<svg xmlns="http://www.w3.org/2000/svg" width="600" height="1200" viewBox="0 0 600 1200">\n  ' + \
        '\n  '.join(body) + '\n</svg>\n'


def scenery_object(m, e, all_paths, path):
    comp = image('map/' + e['sprite'], pal(m, e['ci']))
    if 'alpha' in e:
        comp['color'] = PAL[m][e['ci']] + format(round(e['alpha'] * 255), '02X')
    o = {'name': e['name'], 'rect': rect(e['x'], e['y'], e['w'], e['h'], e['pivot']), 'components': [comp]}
    pop = e['pop']
    if pop == 'y':
        o['scale'] = [1, 0, 1]
    elif pop == 'x':
        o['scale'] = [0, 1, 1]
    elif pop in ('xyz', 'cloud'):
        o['scale'] = [0, 0, 1]
    if 'rot' in e:
        o['rot'] = e['rot']
    if e.get('active') is False:
        o['active'] = False
    all_paths.append(path + '/' + e['name'])
    return o


def level_button(level, boss, x, y, m):
    size = 190 if boss else 150
    kids = []
    if boss:
        kids.append({'name': 'Crown', 'rect': rect(0, size * 0.62, 120, 72), 'components': [image('map/crown', pal(m, 11))]})
    kids.append({'name': 'Text', 'rect': rect(0, 8, size, size * 0.8),
                 'components': [{'type': 'Text', 'text': f'{level + 1:02d}', 'fontSize': 76 if boss else 64,
                                 'color': pal(m, 9), 'raycastTarget': False, 'bold': True}]})
    return {'name': f'Level{level - FIRST_LEVEL[m]}', 'rect': rect(x, y, size, round(size * 1.06)),
            'components': [{'type': 'Image', 'color': '#FFFFFF', 'sprite': 'ui/level_button'},
                           {'type': 'Button', 'interactable': True}],
            'children': kids}


# Level button grid, layout units. Columns leave room for the boss button
# (190 wide) beside a plain one (150) while the newest button pulses to 1.1;
# a row above the boss clears its crown; the lowest row stays above the
# collection button in the bottom-right corner.
COLUMN_STEP = 185
ROW_YS = {1: [-470], 2: [-320, -580], 3: [-255, -450, -705]}


def button_places(n):
    """A snake of rows of up to five, the first row on top."""
    per = 5 if n > 4 else n
    if n == 7:
        per = 4
    rows = [list(range(i, min(i + per, n))) for i in range(0, n, per)]
    ys = ROW_YS[len(rows)]
    out = {}
    for r, row in enumerate(rows):
        order = row if r % 2 == 0 else row[::-1]
        width = COLUMN_STEP * (per - 1)
        for k, i in enumerate(order):
            x = -width / 2 + COLUMN_STEP * k if per > 1 else 0
            if n == 3:
                x = -200 + 200 * k
            out[i] = (round(x), ys[r])
    return out


def collection_button(kept):
    """The kept collection button, a little smaller and lower, clear of the lowest row."""
    b = json.loads(json.dumps(kept))
    b['rect']['anchored'] = [-140, 250]
    b['rect']['size'] = [130, 130]
    b['children'][0]['rect']['size'] = [90, 90]
    return b


def map_page(m, menu_fields):
    page = f'~/MapUIGroup/Maps/Map{m}'
    all_paths = []
    scenery = []
    for e in SCENERY[m]:
        if 'list' in e:
            kids = [scenery_object(m, x, all_paths, page + '/Scenery/' + e['name']) for x in e['list']]
            scenery.append({'name': e['name'], 'rect': dict(STRETCH), 'children': kids})
        else:
            scenery.append(scenery_object(m, e, all_paths, page + '/Scenery'))
    n = BUTTON_COUNTS[m]
    places = button_places(n)
    buttons = [level_button(FIRST_LEVEL[m] + i, i == n - 1, *places[i], m) for i in range(n)]
    menu_fields[f'SceneryRoot{m}'] = page + '/Scenery'
    menu_fields[f'Map{m + 1}_All'] = all_paths
    # The begin map is pinned at world 0 on the home screen, where the map
    # interface sits 200 units higher; every map root rests there, and its
    # content is authored for the map screen.
    return {'name': f'Map{m}', 'active': False, 'rect': dict(STRETCH, anchored=[0, -200]),
            'components': [{'type': 'MapGroup', 'thisGroupNumber': FIRST_LEVEL[m], 'GroupId': m,
                            'ButtonGroup': './ButtonGroup',
                            'Buttons': [f'./ButtonGroup/Level{i}' for i in range(n)]}],
            'children': [{'name': 'Scenery', 'rect': dict(STRETCH, anchored=[0, 200]), 'children': scenery},
                         {'name': 'ButtonGroup', 'rect': dict(STRETCH, anchored=[0, 200]), 'children': buttons}]}


def option_button(back):
    """The map's own way to the options board: the home button's pill, mirrored to the right."""
    b = json.loads(json.dumps(back))
    b['name'] = 'OptionButton'
    b['rect']['anchor'] = [1, 1]
    b['rect']['anchored'] = [-back['rect']['anchored'][0], back['rect']['anchored'][1]]
    b['components'][2] = {'type': 'NoBlurCanvusButton', 'call': 'OpenOptionBoard'}
    icon = b['children'][0]
    icon['rect']['anchored'] = [0, 0]
    icon['components'][0]['sprite'] = 'ui/gear'
    return b


def level_menu_board():
    keep = json.load(open(KEEP))
    fields = {'type': 'LevelMenu', 'Bg1': '~/Backgrounds/Bg1', 'Bg2': '~/Backgrounds/Bg2',
              'MapBgSprite': ['' if BG[m] is None else f'map/bg{m + 1}' for m in range(9)]}
    pages = [map_page(m, fields) for m in range(9)]
    icons = keep['MapIcons']
    icons['rect'] = dict(STRETCH)
    for k, c in enumerate(icons['children']):
        c['components'][0]['sprite'] = 'ui/disc'
    # The icons row is drawn over the maps, whose scenery reaches the top of the screen.
    mug = {'name': 'MapUIGroup', 'rect': rect(0, 200, 0, 0, anchor=(0.5, 0.5)), 'children': [
        {'name': 'Maps', 'rect': dict(STRETCH), 'children': pages}, icons,
        collection_button(keep['CollectionButton']), keep['BackButton'], option_button(keep['BackButton'])]}
    mug['rect'] = dict(STRETCH, anchored=[0, 200])
    bgs = {'name': 'Backgrounds', 'rect': dict(STRETCH), 'children': [
        {'name': 'Bg1', 'active': False, 'rect': dict(STRETCH), 'components': [{'type': 'Image', 'color': '#FFFFFF', 'sprite': 'map/bg1', 'raycastTarget': False}]},
        {'name': 'Bg2', 'rect': dict(STRETCH), 'components': [{'type': 'Image', 'color': '#FFFFFF', 'sprite': 'map/bg1', 'raycastTarget': False}]}]}
    return {'objects': [{'name': 'LevelMenuBoard', 'rect': dict(STRETCH), 'components': [fields],
                         'children': [bgs, mug]}]}


def home():
    glass = {'name': 'Emblem', 'rect': rect(0, 560 + 1300, 300, 317), 'components': [image('home/emblem', pal(0, 13))],
             'children': [{'name': 'Ice', 'rot': 14, 'rect': rect(30, 150, 130, 130), 'components': [image('home/ice', pal(0, 14))]},
                          {'name': 'Ice2', 'rot': -10, 'rect': rect(-50, 40, 100, 100), 'components': [image('home/ice', '#FFFFFFCC')]}]}
    title = {'name': 'Title', 'rect': rect(0, 260 + 1300, 1000, 260),
             'components': [{'type': 'Text', 'text': 'TAMBLO', 'fontSize': 168, 'wrap': False, 'color': pal(0, 14), 'bold': True,
                             'raycastTarget': False, 'shadow': True, 'shadowColor': '#00000088', 'shadowOffset': [0, -14]}]}
    tagline = {'name': 'Tagline', 'rect': rect(0, 80 + 1300, 900, 120), 'children': [
        {'name': 'Ribbon', 'rect': rect(0, 0, 760, 133), 'components': [image('home/ribbon', pal(0, 1))]},
        {'name': 'Label', 'rect': rect(0, 6, 700, 100),
         'components': [{'type': 'Text', 'text': 'ICE UP THE BAR', 'fontSize': 64, 'color': pal(0, 14), 'bold': True,
                         'raycastTarget': False}]}]}
    tap = {'name': 'TapToStart', 'rect': rect(0, -1500, 660, 210),
           'components': [{'type': 'Image', 'color': pal(0, 1), 'sprite': 'ui/button_pill'}, {'type': 'Button'},
                          {'type': 'NoBlurCanvusButton', 'call': 'CloseHome'}],
           'children': [{'name': 'Label', 'rect': rect(0, 8, 640, 150),
                         'components': [{'type': 'Text', 'text': 'TAP TO START', 'fontSize': 68, 'color': pal(0, 14),
                                         'raycastTarget': False, 'bold': True}]}]}
    # The way into endless mode: a smaller pill under the tap text, in the
    # options disc's colour; it comes and goes with the tap text.
    endless = {'name': 'EndlessButton', 'rect': rect(0, -1685, 440, 130),
               'components': [{'type': 'Image', 'color': pal(0, 15), 'sprite': 'ui/button_pill'}, {'type': 'Button'},
                              {'type': 'NoBlurCanvusButton', 'call': 'OpenEndless'}],
               'children': [{'name': 'Label', 'rect': rect(0, 6, 420, 100),
                             'components': [{'type': 'Text', 'text': 'ENDLESS', 'fontSize': 56, 'color': pal(0, 14),
                                             'raycastTarget': False, 'bold': True}]}]}
    option = {'name': 'OptionButton', 'rect': {'anchor': [1, 1], 'anchored': [-120, -150], 'size': [130, 130]},
              'components': [{'type': 'Image', 'color': pal(0, 15), 'sprite': 'ui/disc'}, {'type': 'Button'},
                             {'type': 'NoBlurCanvusButton', 'call': 'OpenOptionBoard'}],
              'children': [{'name': 'Icon', 'rect': rect(0, 0, 84, 84), 'components': [image('ui/gear', pal(0, 14))]}]}
    bland = {'name': 'BlandButton', 'rect': dict(STRETCH),
             'components': [{'type': 'Image', 'color': '#00000096'}, {'type': 'Button', 'transition': 'None'},
                            {'type': 'NoBlurCanvusButton', 'call': 'CloseHome'}],
             'children': [option]}
    return {'objects': [{'name': 'Home', 'rect': dict(STRETCH), 'children': [bland, glass, title, tagline, tap, endless]}]}


def arrow(name, side, call):
    """Centred on the screen edge when in, so only its inner half shows."""
    sign = -1 if side == 0 else 1
    return {'name': name, 'active': False, 'rect': rect(sign * 1200, -80, 240, 170),
            'components': [{'type': 'Image', 'color': '#00000000', 'sprite': ''}, {'type': 'Button', 'transition': 'None'},
                           {'type': 'NoBlurCanvusButton', 'call': call}],
            'children': [{'name': 'Plate', 'rect': rect(-sign * 50, 0, 150, 170), 'components': [image('ui/button_pill', '#0000004D')]},
                         {'name': 'Icon', 'scale': [1 if side == 0 else -1, 1, 1], 'rect': rect(-sign * 62, 0, 56, 76),
                          'components': [image('map/arrow', pal(0, 14))]}]}


def arrows():
    return {'objects': [{'name': 'MapArrows', 'rect': dict(STRETCH),
                         'children': [arrow('LeftButton', 0, 'MapDown'), arrow('RightButton', 1, 'MapUp')]}]}


def lock_overlay():
    return {'objects': [{'name': 'LockOverlay', 'rect': dict(STRETCH), 'children': [
        {'name': 'BlockLock', 'scale': [0, 0, 1], 'rect': rect(0, 330, 260, 312), 'components': [image('map/lock', '#FFFFFF')]},
        {'name': 'BlockText', 'active': False, 'scale': [0, 0, 1], 'rect': rect(0, 167, 1000, 170),
         'components': [{'type': 'Text', 'text': 'Late Night Bar', 'fontSize': 110, 'color': '#FFFFFF', 'bold': True,
                         'raycastTarget': False, 'shadow': True, 'shadowColor': '#00000080', 'shadowOffset': [0, -8]}]}]}]}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def main():
    home_sprites = {'emblem', 'ice', 'ribbon'}
    for name in map_art.SPRITES:
        write(os.path.join(ART, 'home' if name in home_sprites else 'map', name + '.svg'), map_art.svg(name))
    for m in range(9):
        if BG[m]:
            write(os.path.join(ART, 'map', f'bg{m + 1}.svg'), background_svg(m))
    dump = lambda d: json.dumps(d, indent=1) + '\n'
    write(os.path.join(TPL, 'map', 'LevelMenuBoard.json'), dump(level_menu_board()))
    write(os.path.join(TPL, 'map', 'MapArrows.json'), dump(arrows()))
    write(os.path.join(TPL, 'map', 'LockOverlay.json'), dump(lock_overlay()))
    write(os.path.join(TPL, 'home', 'Home.json'), dump(home()))


if __name__ == '__main__':
    main()
