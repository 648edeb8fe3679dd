#!/usr/bin/env python3
"""Writes the endless gift templates under assets/scenes/templates/gifts/:
the rocket and the balloon. Each is a holder with the gift object as its
child; the gift carries the trigger, the component and the pictures. World
units; the rocket's pivot is the foot of its body (the ball rides on its
nose), the balloon's the middle of its bubble."""
import json, os

OUT = os.path.join(os.path.dirname(__file__), '..', 'assets', 'scenes', 'templates', 'gifts')


def sprite(name, size, color='#FFFFFF', order=1):
    return {'type': 'SpriteRenderer', 'sprite': name, 'size': size, 'color': color, 'sortingOrder': order}


def pic(name, sprite_name, size, pos=(0, 0), color='#FFFFFF', order=1, **kw):
    o = {'name': name, 'pos': list(pos), 'components': [sprite(sprite_name, size, color, order)]}
    o.update(kw)
    return o


def flashes(xs, y):
    """Lift-off flash bars, as the ball's landing flashes: pivot at the foot."""
    return [{'name': f'Flash{i}', 'active': False, 'pos': [x, y], 'scale': [1, 0, 1],
             'components': [{'type': 'EffectBar', 'aniSoeed': 0.1, 'layoutHeight': 200}],
             'children': [pic('Bar', 'options/flash_bar', [0.14, 2.0], (0, 1.0), '#FFFFFFB0', 10)]}
            for i, x in enumerate(xs)]


BUBBLE = 2.0

rocket = {'objects': [{'name': 'Rocket', 'children': [{
    'name': 'Gift', 'tag': 'Rocket', 'scale': [0.85, 0.85, 1],
    'components': [
        {'type': 'BoxCollider2D', 'size': [1.0, 1.5], 'offset': [0, 0.75], 'isTrigger': True},
        {'type': 'Rocket', 'Fire0': '~/Gift/Fire0', 'Fire1': '~/Gift/Fire1', 'Bubble': '~/Gift/Bubble',
         'Smoke': '~/Gift/Smoke', 'EffectBar': ['~/Gift/Flash0', '~/Gift/Flash1']}],
    'children': [
        pic('Fire1', 'play/flame', [0.5, 1.0], (0, -0.1), 'palette:0:1', 5, active=False),
        pic('Fire0', 'play/flame', [0.32, 0.64], (0, -0.1), '#FFF16E', 6, active=False),
        {'name': 'Smoke', 'pos': [0, -0.4], 'components': [
            {'type': 'ParticleSystem', 'sprite': 'options/smoke', 'lifetime': 0.8, 'lifetimeJitter': 0.2,
             'speed': 2.5, 'speedJitter': 1, 'spreadDegrees': 50, 'direction': -90, 'startSize': 0.45,
             'endSize': 1.1, 'drag': 1.5, 'spin': 90, 'startColor': '#FFFFFFB0', 'endColor': '#FFFFFF00',
             'rate': 30, 'maxParticles': 60}]},
        pic('Body', 'play/rocket_body', [1.0, 1.6], (0, 0.72), 'palette:0:13', 7),
        pic('Trim', 'play/rocket_trim', [1.0, 1.6], (0, 0.72), 'palette:0:1', 8),
        pic('Window', 'play/rocket_window', [0.4, 0.4], (0, 0.95), 'palette:0:16', 8),
        pic('Bubble', 'play/bubble', [BUBBLE, BUBBLE], (0, 0.7), '#FFFFFF', 9),
    ] + flashes([-1.1, 1.1], -0.2)}]}]}

spring = {'objects': [{'name': 'Spring', 'children': [{
    'name': 'Gift', 'tag': 'Spring',
    'components': [
        {'type': 'CircleCollider2D', 'radius': 0.85, 'isTrigger': True},
        {'type': 'Spring', 'BalloonImage0': '~/Gift/Balloon0', 'BalloonImage1': '~/Gift/Balloon1', 'Bubble': '~/Gift/Bubble',
         'EffectBar': ['~/Gift/Flash0', '~/Gift/Flash1']}],
    'children': [
        pic('Balloon0', 'play/balloon', [0.84, 1.4], (0, -0.05), 'palette:7:0', 7),
        # The lifting balloon opens from nothing as the first one folds away;
        # hooked on the ball, its string reaches the ball's top.
        pic('Balloon1', 'play/balloon', [1.0, 1.67], (0, 0.28), 'palette:7:0', 7, scale=[0, 1, 1]),
        pic('Bubble', 'play/bubble', [BUBBLE, BUBBLE], (0, 0), '#FFFFFF', 9),
    ] + flashes([-1.1, 1.1], -0.9)}]}]}

os.makedirs(OUT, exist_ok=True)
for name, doc in (('Rocket', rocket), ('Spring', spring)):
    with open(os.path.join(OUT, name + '.json'), 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')
print('gift templates written to', os.path.normpath(OUT))
