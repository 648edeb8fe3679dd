#!/usr/bin/env python3
"""Writes the endless-mode templates under assets/scenes/templates/endless/:
the nine floors by endless kind code (FloorPrefab of CreateLevelInfinity) and
the run's template InfinityLevel (the ball, the generator, the world they
scroll, the walls, the wind zones and the clean-up trigger). The floors are
the level floors of make_play_templates.py (same sizes, colliders and flat
look) with the endless colours: the glass takes the 16-colour cycle, a slab
not reached yet is the map's dark blue and turns white when the ball lands.
Edit here and run the script."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_play_templates as mp  # noqa: E402

OUT = os.path.join(mp.OUT, 'endless')
# Endless kind codes: 0 First, 1 End, 2 Basic, 3 DoubleFloor, 4 FastWheel,
# 5 Tilt, 6 Champagne, 7 DoubleMoving, 8 Curtain (3/6 and 5/7 swapped
# against level mode).
KINDS = ['First', 'End', 'Basic', 'DoubleFloor', 'FastWheel', 'Tilt', 'Champagne', 'DoubleMoving', 'Curtain']
WIND_ZONES = 13  # the longest windy pattern


def tint(obj, colour, shadow):
    obj['components'][0]['color'] = colour
    for child in obj.get('children', []):
        if child['name'] == 'Shadow':
            child['components'][0]['color'] = shadow


def find(obj, name):
    if obj.get('name') == name:
        return obj
    for c in obj.get('children', []):
        r = find(c, name)
        if r:
            return r
    return None


# Floors whose cup carries a floating combo star just above its rim: a ball
# falling into the cup takes it.
STAR_KINDS = {'Basic', 'FastWheel', 'Tilt'}


def combo_star():
    return {'name': 'StarHolder', 'pos': [0, 2.9], 'children': [
        {'name': 'ComboStar', 'tag': 'ComboStar',
         'components': [mp.sprite('play/star', [0.7, 0.7], color='#FFF16E', order=8),
                        {'type': 'CircleCollider2D', 'radius': 0.35, 'isTrigger': True},
                        {'type': 'ComboStar'}]}]}


def endless_floor(kind, doc):
    root = doc['objects'][0]
    root['name'] = 'EndlessFloor' + kind
    if kind in STAR_KINDS:
        find(root, 'Cup')['children'].append(combo_star())
    slab = find(root, 'Slab')
    tint(find(slab, 'Image'), 'palette:0:15', 'palette:0:16')
    for group in ('LeftFallFloorGroup', 'RightFallFloorGroup'):
        for piece in find(slab, group)['children']:
            tint(piece, 'palette:0:15', 'palette:0:16')
    fake = find(root, 'FakeFloor')
    if fake:
        tint(fake, 'palette:0:15', 'palette:0:16')
    for text in ('LevelText', 'DoubleFloorText'):
        t = find(root, text)
        if t:
            t['components'][0]['color'] = 'palette:0:17'
    return doc


def floors():
    made = {
        'First': mp.floor('First', flags={'ifFirst': False}, bottom_tag='FirstCupButtom'),
        'End': mp.floor('End', 'top', bottom_tag='TopCupButtom'),
        'Basic': mp.floor('Basic'),
        'DoubleFloor': mp.floor('DoubleFloor', 'high', {'ifHigh': True}, extra=mp.high_extra),
        'FastWheel': mp.floor('FastWheel', flags={'ifFast': True}),
        'Tilt': mp.floor('Tilt', flags={'ifTilt': True}),
        'Champagne': mp.floor('Champagne', 'narrow', {'ifNarrow': True}),
        'DoubleMoving': mp.floor('DoubleMoving', moving=True),
        'Curtain': mp.floor('Curtain', extra=mp.curtain_extra),
    }
    return {k: endless_floor(k, made[k]) for k in KINDS}


def wind_zone(i):
    to_left = i % 2 == 0
    return {'name': f'WindZone{i}', 'active': False, 'children': [
        {'name': 'Zone', 'pos': [0, 1.8],
         'components': [mp.box([30, 2.4], trigger=True), {'type': 'WindZoneScript', 'toLeft': to_left}],
         'children': [{'name': 'Streaks', 'components': [
             mp.sprite('play/wind', [6.0, 2.4], color='#FFFFFF80', order=7, flipX=to_left)]}]}]}


def infinity_level():
    R = 0.45
    dark = ['~/World/DarkArea/D0', '~/World/DarkArea/D1', '~/World/DarkArea/D2']
    ball = {'name': 'Ball', 'tag': 'GlassBall', 'pos': [0, -5.0, -1],
            'components': [
                {'type': 'Rigidbody2D', 'bodyType': 'Dynamic', 'gravityScale': 0, 'isBullet': True, 'mass': 1},
                {'type': 'CircleCollider2D', 'radius': R, 'enabled': False,
                 'material': {'friction': 0.3, 'bounciness': 0.25}},
                {'type': 'GlassBallInfinity', 'World': '~/World', 'Hand': '~/World/Ball/Hand',
                 'GlassBallImage': '~/World/Ball/Image', 'StarPartical': 'templates/StarBurst',
                 'LuckyText': 'templates/LuckyText', 'LightImage': '~/World/Ball/Light',
                 'ComboTextOnBall': '~/World/ComboText',
                 'EffectBar': ['~/World/Ball/Flash0', '~/World/Ball/Flash1']}],
            'children': [
                {'name': 'Light', 'active': False,
                 'components': [mp.sprite('play/glow', [3.0, 3.0], color='#FFFFFF00', order=1)]}] + mp.ball_parts()}
    combo_text = {'name': 'ComboText', 'scale': [0, 0, 1],
                  'components': [{'type': 'Text', 'text': '', 'fontSize': 90, 'color': 'palette:0:1', 'bold': True,
                                  'wrap': False, 'shadow': True, 'shadowColor': '#00000066', 'shadowOffset': [0, -6]}]}
    world = {'name': 'World', 'children': [
        {'name': 'Builder', 'pos': [0, -9.0],
         'components': [{'type': 'BuildInfinity', 'DarkArea': '~/World/DarkArea', 'DarkAreaImage': dark,
                         'TheWindZone': [f'~/World/WindZones/WindZone{i}' for i in range(WIND_ZONES)],
                         'Rocket': 'templates/gifts/Rocket', 'Spring': 'templates/gifts/Spring'}]},
        ball,
        combo_text,
        {'name': 'WindZones', 'children': [wind_zone(i) for i in range(WIND_ZONES)]},
        mp.dark_area(),
    ]}
    return {'objects': [{'name': 'InfinityLevel', 'components': [
        {'type': 'CupColorInfinity'},
        {'type': 'DarkAreaBar', 'DarkArea': '~/World/DarkArea', 'DarkAreaImage': dark}],
        'children': [
            world,
            {'name': 'LeftWall', 'tag': 'Wall', 'components': [{'type': 'FieldEdge', 'side': -1, 'halfWidth': 0.5}, mp.box([1, 80])]},
            {'name': 'RightWall', 'tag': 'Wall', 'components': [{'type': 'FieldEdge', 'side': 1, 'halfWidth': 0.5}, mp.box([1, 80])]},
            {'name': 'DestroyPoint', 'pos': [0, -18.0],
             'components': [mp.box([30, 1.0], trigger=True), {'type': 'DestroyPointInfinity'}]},
        ]}]}


def write(rel, doc):
    mp.write(rel, doc, OUT)


def main():
    for kind, doc in floors().items():
        write('floors/' + kind, doc)
    write('InfinityLevel', infinity_level())
    print('endless templates written to', os.path.normpath(OUT))


if __name__ == '__main__':
    main()
