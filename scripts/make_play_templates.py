#!/usr/bin/env python3
"""Writes the level-play templates under assets/scenes/templates/ (floors,
top floors, wind zones, the level and its small parts). The sizes are the
ones docs/level-geometry.md explains; edit them here and run the script."""
import json, os

OUT = os.path.join(os.path.dirname(__file__), '..', 'assets', 'scenes', 'templates')
SLAB_W, SLAB_H = 14.0, 0.4
PIECE_W = 1.2
BAR_Y = 3.6
KINDS = ['First', 'End', 'Basic', 'Champagne', 'FastWheel', 'DoubleMoving', 'DoubleFloor', 'Tilt', 'Curtain']

# Cup shapes: width (layout units), glass sprite and size, bottom collider
# (centre y, width), rim (half distance, bottom y, top y).
CUPS = {
    'basic': dict(w=200, sprite='play/glass', size=[2.0, 1.8], glassY=0.9, bottomY=0.1, bottomW=1.6, rimX=0.93, rim=[0.1, 1.8]),
    'narrow': dict(w=170, sprite='play/flute', size=[1.7, 2.6], glassY=1.3, bottomY=1.0, bottomW=1.3, rimX=0.78, rim=[1.0, 2.6]),
    'high': dict(w=200, sprite='play/tall_glass', size=[2.0, 2.3], glassY=1.15, bottomY=0.5, bottomW=1.6, rimX=0.93, rim=[0.1, 2.3]),
    'top': dict(w=240, sprite='play/goblet', size=[2.4, 3.0], glassY=1.5, bottomY=1.2, bottomW=1.4, rimX=1.1, rim=[1.4, 3.0]),
}


def sprite(name, size, color='#FFFFFF', order=1, **kw):
    c = {'type': 'SpriteRenderer', 'sprite': name, 'size': size, 'color': color, 'sortingOrder': order}
    c.update(kw)
    return c


def box(size, offset=(0, 0), trigger=False, **kw):
    c = {'type': 'BoxCollider2D', 'size': list(size), 'offset': list(offset), 'isTrigger': trigger}
    c.update(kw)
    return c


def picture(name, sprite_name, size, pos=(0, 0), order=1):
    """A picture with its offset shadow child, both tinted by the palette."""
    return {'name': name, 'pos': list(pos), 'components': [sprite(sprite_name, size, order=order)],
            'children': [{'name': 'Shadow', 'pos': [0, -size[1] * 0.55],
                          'components': [sprite('play/shelf_shadow', [size[0], size[1] * 0.6], order=order - 1)]}]}


def side_group(side):
    sign = -1 if side == 'Left' else 1
    pieces = []
    for i in range(3):
        x = sign * (SLAB_W / 2 + PIECE_W * (i + 0.5) + 0.0)
        p = picture(f'{side[0]}{i}', 'play/shelf_piece', [PIECE_W, SLAB_H], (x, 0), order=1)
        p['tag'] = 'Floor'
        p['components'].append(box([PIECE_W, SLAB_H], trigger=True))
        pieces.append(p)
    return {'name': f'{side}FallFloorGroup', 'children': pieces}


def cup(kind, shape, bottom_tag, flags, moving=False):
    s = CUPS[shape]
    comps = [{'type': 'Rigidbody2D', 'bodyType': 'Kinematic'},
             {'type': 'PlayerCup', 'enabled': False, 'cupWidth': s['w'], 'Floor': '~/Slab',
              'LevelText': '~/Cup/LevelText', 'EnableBar': '~/EnableBar' if kind != 'First' else '',
              **flags}]
    if moving:
        comps.append({'type': 'MovingCup', 'enabled': False})
    rimH = s['rim'][1] - s['rim'][0]
    rimY = (s['rim'][0] + s['rim'][1]) / 2
    children = [
        {'name': 'Glass', 'pos': [0, s['glassY']], 'components': [sprite(s['sprite'], s['size'], order=4)]},
        {'name': 'Bottom', 'tag': bottom_tag, 'components': [box([s['bottomW'], 0.2], (0, s['bottomY']))]},
        {'name': 'EdgeL', 'tag': 'CupEdge', 'components': [box([0.14, rimH], (-s['rimX'], rimY))]},
        {'name': 'EdgeR', 'tag': 'CupEdge', 'components': [box([0.14, rimH], (s['rimX'], rimY))]},
        {'name': 'LevelText', 'pos': [s['w'] / 200 + 0.5, 0.5],
         'components': [{'type': 'Text', 'text': '', 'fontSize': 60, 'color': 'palette:0:18'}]},
    ]
    if shape == 'high':
        children.append({'name': 'Spring0', 'pos': [0, 0.35], 'components': [sprite('play/spring', [1.2, 0.6], order=3)]})
        children.append({'name': 'Spring1', 'active': False, 'pos': [0, 0.6],
                         'components': [sprite('play/spring', [1.2, 0.9], order=3)]})
        comps[1]['Spring0'] = '~/Cup/Spring0'
        comps[1]['Spring1'] = '~/Cup/Spring1'
    return {'name': 'Cup', 'components': comps, 'children': children}


def floor(kind, shape='basic', flags=None, moving=False, bottom_tag='CupButtom', extra=None, top_sprite=None,
          name=None):
    flags = flags or {}
    c = cup(kind, shape, bottom_tag, flags, moving)
    if top_sprite:
        c['children'][0]['components'][0]['sprite'] = top_sprite
    cols = ['~/Cup/Bottom', '~/Cup/EdgeL', '~/Cup/EdgeR']
    # Slabs above the ball are triggers (a ball that misses falls back through
    # them); a cup's sweep makes its own slab solid. The start floor is solid.
    slab = {'name': 'Slab', 'tag': 'Floor', 'pos': [0, -SLAB_H / 2],
            'components': [box([SLAB_W, SLAB_H], trigger=kind != 'First'),
                           {'type': 'Floor', 'CupCollidersBox': cols, 'CupCollidersCircle': [],
                            'LeftFallFloorGroup': '~/Slab/LeftFallFloorGroup',
                            'RightFallFloorGroup': '~/Slab/RightFallFloorGroup',
                            'LeftFallFloor': [f'~/Slab/LeftFallFloorGroup/L{i}' for i in range(3)],
                            'RightFallFloor': [f'~/Slab/RightFallFloorGroup/R{i}' for i in range(3)],
                            'RedBar': 'templates/RedBar'}],
            'children': [picture('Image', 'play/shelf', [SLAB_W, SLAB_H]), side_group('Left'), side_group('Right')]}
    children = [slab, c]
    fd = {'type': 'FloorData', 'Cup': '~/Cup', 'FloorImage': '~/Slab/Image', 'FloorText': '~/Cup/LevelText',
          'CupImage': '~/Cup/Glass'}
    if kind != 'First':
        children.append({'name': 'EnableBar', 'tag': 'EnableBar', 'pos': [0, BAR_Y],
                         'components': [box([30, 0.3], trigger=True),
                                        {'type': 'EnableBar', 'CupCollidersBox': cols, 'CupCollidersCircle': []}]})
    if extra:
        extra(children, fd)
    return {'objects': [{'name': name or f'Floor{kind}', 'components': [fd], 'children': children}]}


def high_extra(children, fd):
    children.append(picture('FakeFloor', 'play/shelf', [SLAB_W, SLAB_H], (0, 5.4 - SLAB_H / 2)))
    children.append({'name': 'DoubleFloorText', 'pos': [1.5, 5.9],
                     'components': [{'type': 'Text', 'text': '', 'fontSize': 60, 'color': 'palette:0:18'}]})
    fd['FakeFloor'] = '~/FakeFloor'
    fd['DoubleFloorText'] = '~/DoubleFloorText'


def curtain_extra(children, fd):
    children.append({'name': 'Curtain', 'pos': [0, 1.5],
                     'components': [sprite('play/curtain', [4.0, 3.0], color='palette:0:12', order=6)]})
    fd['SpecialObj'] = '~/Curtain'


def write(rel, doc, out=OUT):
    path = os.path.join(out, rel + '.json')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')


def ball_parts():
    """The ball's picture, its punching hand and its two landing flashes."""
    return [
        {'name': 'Image', 'components': [sprite('play/ice_cube', [1.0, 1.0], order=3)],
         'children': [{'name': 'Inner', 'components': [sprite('play/block', [0.34, 0.34], color='palette:0:12', order=3)]}]},
        {'name': 'Hand', 'active': False, 'pos': [0, -1.0], 'rot': -90,
         'components': [sprite('play/hand', [0.8, 1.05], order=5),
                        {'type': 'HandSmoke', 'ParticalSpot': '~/World/Ball/Hand/Spot',
                         'SmokePartical': 'templates/effects/Smoke'}],
         'children': [{'name': 'Spot', 'pos': [0, 0.55]}]}] + [
        # Landing flashes: pivot at the bar's foot, so the flash sweeps up the bar.
        {'name': f'Flash{i}', 'active': False, 'pos': [x, -0.6], 'scale': [1, 0, 1],
         'components': [{'type': 'EffectBar', 'aniSoeed': 0.1, 'layoutHeight': 200}],
         'children': [{'name': 'Bar', 'pos': [0, 1.0],
                       'components': [sprite('options/flash_bar', [0.14, 2.0], color='#FFFFFFB0', order=4)]}]}
        for i, x in enumerate([-1.3, 1.3])]


def dark_area():
    """The overlay starts at the marker and covers everything above it; D2 is
    a darker band along its lower edge, above the dark floor's slab. It lives
    in the World, so it scrolls down with the floors it covers."""
    return {'name': 'DarkArea', 'pos': [0, 200], 'children': [
        {'name': 'D0', 'pos': [0, 20], 'components': [sprite('', [30, 40], color='#0D2943FF', order=9)]},
        {'name': 'D1', 'pos': [0, 20], 'components': [sprite('', [30, 40], color='#05070DFF', order=9)]},
        {'name': 'D2', 'pos': [0, 0.4], 'components': [sprite('', [30, 0.8], color='#000000FF', order=9)]}]}


def main():
    FLOORS = {
        # The start cup sweeps too: a non-sweeping start cup could never reach a
        # first floor whose cup is drawn off the centre.
        'First': floor('First', flags={'ifFirst': False}, bottom_tag='FirstCupButtom'),
        'End': floor('End', 'top', bottom_tag='TopCupButtom'),
        'Basic': floor('Basic'),
        'Champagne': floor('Champagne', 'narrow', {'ifNarrow': True}),
        'FastWheel': floor('FastWheel', flags={'ifFast': True}),
        'DoubleMoving': floor('DoubleMoving', moving=True),
        'DoubleFloor': floor('DoubleFloor', 'high', {'ifHigh': True}, extra=high_extra),
        'Tilt': floor('Tilt', flags={'ifTilt': True}),
        'Curtain': floor('Curtain', extra=curtain_extra),
    }
    for k, doc in FLOORS.items():
        write('floors/' + k, doc)

    COCKTAILS = ['Martini', 'TequilaSunrise', 'B52Stratofortress', 'PinkLady', 'DeepseaBomb', 'BloodyMary',
                 'BlueHawaii', 'KingValle', 'MaiTai']
    GLASS_OF = ['play/martini', 'play/highball', 'play/highball', 'play/martini', 'play/highball', 'play/highball',
                'play/goblet', 'play/martini', 'play/goblet']
    for i, name in enumerate(COCKTAILS):
        # The cocktail floors carry their pours, laid out by hand: made once.
        if not os.path.exists(os.path.join(OUT, 'floors/Cocktail' + name + '.json')):
            write('floors/Cocktail' + name, floor('End', 'top', bottom_tag='TopCupButtom', top_sprite=GLASS_OF[i],
                                             name='FloorCocktail' + name))

    for side, to_left in (('Left', True), ('Right', False)):
        write('WindZone' + side, {'objects': [{'name': 'WindZone' + side, 'components': [], 'children': [
            {'name': 'Zone', 'pos': [0, 1.8],
             'components': [box([30, 2.4], trigger=True), {'type': 'WindZoneScript', 'toLeft': to_left}],
             'children': [{'name': 'Streaks', 'components': [
                 sprite('play/wind', [6.0, 2.4], color='#FFFFFF80', order=7, flipX=to_left)]}]}]}]})

    write('RedBar', {'objects': [{'name': 'RedBar', 'pos': [0, 0], 'components': [sprite('play/red_bar', [2.0, 0.2], order=5)]}]})
    write('StarBurst', {'objects': [{'name': 'StarBurst', 'components': [sprite('play/star', [0.8, 0.8], order=8)]}]})
    write('LuckyText', {'objects': [{'name': 'LuckyText', 'pos': [0, 2.6],
                                     'components': [sprite('play/star', [0.9, 0.9], color='#FFF16E', order=8)]}]})

    R = 0.45
    DARK = ['~/World/DarkArea/D0', '~/World/DarkArea/D1', '~/World/DarkArea/D2']
    level = {'objects': [{'name': 'Level', 'components': [{'type': 'CupColor'},
                                                         {'type': 'DarkAreaBar', 'DarkArea': '~/World/DarkArea', 'DarkAreaImage': DARK}],
                          'children': [
        {'name': 'World', 'children': [
            {'name': 'Builder', 'pos': [0, -9.0],
             'components': [{'type': 'BuildFloors', 'SpecialText': '~/SpecialText', 'SpecialImage': '~/SpecialImage',
                             'DarkArea': '~/World/DarkArea', 'DarkAreaImage': DARK}]},
            {'name': 'Ball', 'tag': 'GlassBall', 'pos': [0, -5.0, -1],
             'components': [
                 {'type': 'Rigidbody2D', 'bodyType': 'Dynamic', 'gravityScale': 0, 'isBullet': True, 'mass': 1},
                 {'type': 'CircleCollider2D', 'radius': R, 'enabled': False,
                  'material': {'friction': 0.3, 'bounciness': 0.25}},
                 {'type': 'GlassBall', 'World': '~/World', 'Hand': '~/World/Ball/Hand', 'GlassBallImage': '~/World/Ball/Image',
                  'innerCube': '~/World/Ball/Image/Inner', 'StarPartical': 'templates/StarBurst',
                  'LuckyText': 'templates/LuckyText',
                  'LightImage': [f'~/World/Ball/Light{i}' for i in range(5)],
                  'EffectBar': ['~/World/Ball/Flash0', '~/World/Ball/Flash1']}],
             'children': [{'name': f'Light{i}', 'components': [sprite('play/glow', [2.2 + 0.4 * i, 2.2 + 0.4 * i],
                                                                       color='#FFFFFF' + ('40' if i else '70'), order=1)]}
                          for i in range(5)] + ball_parts()},
            dark_area(),
        ]},
        {'name': 'LeftWall', 'tag': 'Wall', 'components': [{'type': 'FieldEdge', 'side': -1, 'halfWidth': 0.5}, box([1, 80])]},
        {'name': 'RightWall', 'tag': 'Wall', 'components': [{'type': 'FieldEdge', 'side': 1, 'halfWidth': 0.5}, box([1, 80])]},
        {'name': 'DestroyPoint', 'pos': [0, -18.0], 'components': [box([30, 1.0], trigger=True), {'type': 'DestroyPoint'}]},
        {'name': 'SpecialText', 'pos': [0, 0], 'components': [{'type': 'Text', 'text': '', 'fontSize': 64, 'color': 'palette:0:14'}]},
        {'name': 'SpecialImage', 'active': False, 'components': [sprite('play/star', [0.6, 0.6], order=8)]},
    ]}]}
    write('Level', level)

    print('templates written to', os.path.normpath(OUT))


if __name__ == '__main__':
    main()
