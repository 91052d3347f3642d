"""The game's catalog: enemy roles, items, store offers, maps, stages and free-mode waves.

Everything balance-related lives in the tables at the top of this file; gen_data.py turns them
into the five data files. Waves are drawn from a fixed seed, so the output never changes unless
the tables do.
"""

# Maps: scene file, and the stages that are played on it.
MAPS = [
    "sc_meadow.xml",
    "sc_orchard.xml",
    "sc_riverside.xml",
    "sc_hills.xml",
    "sc_dusk_farm.xml",
]

# Enemy roles. speed: points per second at view scale 1; att_speed: seconds between blows.
# intro: first story stage (0-based) in which the role can appear.
ROLES = [
    # id, model, name, colour, type, hp, speed, policy, att, att_speed, exp, drops, intro
    dict(id=1, model=1, name="Raider", color=(255, 255, 255), type=0, hp=40, speed=60,
         policy=0, att=8, att_speed=2.2, exp=8, drops="0,2,5,75|101,1,1,4", intro=0),
    dict(id=2, model=1, name="Raider Veteran", color=(255, 196, 170), type=0, hp=70, speed=62,
         policy=0, att=12, att_speed=2.0, exp=14, drops="0,4,8,80|101,1,1,6|103,1,1,3", intro=8),
    dict(id=3, model=1, name="Raider Captain", color=(214, 190, 255), type=0, hp=120, speed=58,
         policy=1, att=14, att_speed=1.8, exp=24, drops="0,8,14,90|102,1,1,8|104,1,1,5",
         intro=16),
    dict(id=4, model=2, name="Runner", color=(255, 255, 255), type=0, hp=28, speed=130,
         policy=1, att=6, att_speed=1.4, exp=8, drops="0,2,4,70", intro=1),
    dict(id=5, model=2, name="Runner Elite", color=(255, 226, 150), type=0, hp=50, speed=150,
         policy=1, att=7, att_speed=1.4, exp=14, drops="0,4,7,80|104,1,1,5", intro=12),
    dict(id=6, model=3, name="Shield Bearer", color=(255, 255, 255), type=0, hp=60, speed=45,
         policy=0, att=10, att_speed=2.4, exp=12, drops="0,3,6,80|103,1,1,5", intro=3),
    dict(id=7, model=3, name="Iron Guard", color=(196, 212, 255), type=0, hp=110, speed=45,
         policy=0, att=15, att_speed=2.2, exp=20, drops="0,6,10,85|101,1,2,8", intro=14),
    dict(id=8, model=4, name="Bowman", color=(255, 255, 255), type=0, hp=32, speed=55,
         policy=0, att=5, att_speed=3.8, exp=10, drops="0,2,5,75|101,1,1,5", intro=2),
    dict(id=9, model=4, name="Marksman", color=(255, 206, 206), type=0, hp=55, speed=55,
         policy=0, att=8, att_speed=3.2, exp=16, drops="0,4,8,80|104,1,1,6", intro=10),
    dict(id=10, model=5, name="Brute", color=(255, 255, 255), type=1, hp=240, speed=32,
         policy=0, att=16, att_speed=3.0, exp=40, drops="0,15,25,100|102,1,1,25|105,1,1,6",
         intro=5),
    dict(id=11, model=5, name="Brute Chief", color=(255, 186, 150), type=1, hp=420, speed=34,
         policy=0, att=20, att_speed=2.8, exp=70, drops="0,30,50,100|102,1,2,35|105,1,1,12",
         intro=19),
    dict(id=12, model=6, name="Thief", color=(255, 255, 255), type=0, hp=40, speed=105,
         policy=2, att=0, att_speed=3.0, exp=12, drops="0,8,15,100|103,1,1,15", intro=4),
    dict(id=13, model=6, name="Golden Thief", color=(255, 222, 120), type=0, hp=75, speed=125,
         policy=2, att=0, att_speed=3.0, exp=22, drops="0,20,40,100|105,1,1,10|102,1,1,15",
         intro=15),
    dict(id=14, model=2, name="Scout", color=(200, 255, 196), type=0, hp=36, speed=118,
         policy=0, att=7, att_speed=1.4, exp=10, drops="0,3,5,75|103,1,1,4", intro=7),
    dict(id=15, model=4, name="Sharpshooter", color=(196, 200, 255), type=0, hp=80, speed=50,
         policy=0, att=10, att_speed=2.8, exp=22, drops="0,6,12,85|104,1,1,8|101,1,2,8",
         intro=21),
    # The first stage's raiders: a new player's full draw (33) fells one, so the first battle
    # is won in well under a minute. Never drawn into other waves (intro beyond every stage).
    dict(id=16, model=1, name="Raider Recruit", color=(236, 248, 222), type=0, hp=30, speed=60,
         policy=0, att=8, att_speed=2.2, exp=8, drops="0,2,5,75|101,1,1,4", intro=99),
]
# The role every enemy of stage 0 is.
FIRST_STAGE_ROLE = 16

# Items. type 1 = equipment (sub_t = slot), use_t 1 = battle bag, 2 = inventory.
ITEMS = [
    dict(id=101, type=0, sub_t=0, use_t=1, price=30, icon="it_bomb.png", effect="bmb,90,60",
         name="Bomb", name_cn="炸弹",
         info="Throw it onto the field: it bursts and hurts every raider nearby.",
         info_cn="投向战场，爆炸伤害附近所有敌人。"),
    dict(id=102, type=0, sub_t=0, use_t=1, price=80, icon="it_bomb_big.png",
         effect="bmb,140,130", name="Powder Keg", name_cn="火药桶",
         info="A big barrel of powder. A wide blast with heavy damage.",
         info_cn="一大桶火药，爆炸范围广、伤害高。"),
    dict(id=103, type=0, sub_t=0, use_t=1, price=40, icon="it_trap.png", effect="fix,40,5",
         name="Snare Trap", name_cn="捕兽夹",
         info="Lay it on the path: the first raider to step on it is held fast.",
         info_cn="放在路上，第一个踩中的敌人会被困住。"),
    dict(id=104, type=0, sub_t=0, use_t=1, price=50, icon="it_slow.png", effect="slw,110,20,50",
         name="Sticky Honey", name_cn="黏黏蜂蜜",
         info="Spill honey on the grass: raiders wading through it slow to half speed.",
         info_cn="洒下蜂蜜，经过的敌人速度减半。"),
    dict(id=105, type=0, sub_t=0, use_t=2, price=300, icon="it_reset.png", effect="rst_sp,0",
         name="Herb Tea", name_cn="草本茶",
         info="Drink it from the bag to take back every status point and spend them anew.",
         info_cn="在背包中饮用，收回全部属性点重新分配。"),
    # Slot 0: bows.
    dict(id=201, type=1, sub_t=0, use_t=0, price=150, icon="eq_bow_hunter.png", effect="att,5",
         name="Hunter's Bow", name_cn="猎手弓",
         info="A sturdy ash bow.", info_cn="结实的白蜡木弓。"),
    dict(id=202, type=1, sub_t=0, use_t=0, price=420, icon="eq_bow_yew.png",
         effect="att,10|acc,3", name="Yew Longbow", name_cn="紫杉长弓",
         info="Long limbs, long reach.", info_cn="弓臂修长，射程更远。"),
    dict(id=203, type=1, sub_t=0, use_t=0, price=650, icon="eq_bow_frost.png",
         effect="att,8|frz,4,40", name="Frost Bow", name_cn="霜冻弓",
         info="Its arrows chill raiders to a crawl.", info_cn="箭矢冻结敌人，使其行动迟缓。"),
    dict(id=204, type=1, sub_t=0, use_t=0, price=650, icon="eq_bow_venom.png",
         effect="att,8|psn,4,6", name="Thornwood Bow", name_cn="荆棘弓",
         info="Thorn-tipped arrows that keep on stinging.", info_cn="荆棘箭头，持续造成伤害。"),
    dict(id=205, type=1, sub_t=0, use_t=0, price=1200, icon="eq_bow_twin.png",
         effect="att,6|dbl,0", name="Twin-String Bow", name_cn="双弦弓",
         info="Every draw looses a second arrow.", info_cn="每次拉弓都会射出第二支箭。"),
    dict(id=206, type=1, sub_t=0, use_t=0, price=2000, icon="eq_bow_gold.png",
         effect="att,18|acc,5|tec,5", name="Sunburst Bow", name_cn="烈阳弓",
         info="The meadow's finest bow.", info_cn="草原上最好的弓。"),
    # Slot 1: quivers, gloves and charms.
    dict(id=301, type=1, sub_t=1, use_t=0, price=120, icon="eq_quiver.png", effect="arr,70",
         name="Big Quiver", name_cn="大箭袋",
         info="Room for many more arrows.", info_cn="能装更多的箭。"),
    dict(id=302, type=1, sub_t=1, use_t=0, price=260, icon="eq_feather.png", effect="acc,6",
         name="Hawk Feather", name_cn="鹰羽",
         info="Keeps your aim true.", info_cn="让瞄准更精准。"),
    dict(id=303, type=1, sub_t=1, use_t=0, price=260, icon="eq_glove.png", effect="tec,6",
         name="Steady Glove", name_cn="稳手套",
         info="A soft leather glove for a calm draw.", info_cn="柔软的皮手套，拉弓更稳。"),
    dict(id=304, type=1, sub_t=1, use_t=0, price=520, icon="eq_cloak.png",
         effect="arr,60|tec,3|att,2", name="Ranger Cloak", name_cn="游侠斗篷",
         info="Deep pockets and a steady stance.", info_cn="口袋很深，站姿更稳。"),
    dict(id=305, type=1, sub_t=1, use_t=0, price=900, icon="eq_clover.png",
         effect="acc,5|tec,5|arr,60", name="Lucky Clover", name_cn="幸运草",
         info="Four leaves, four times the luck.", info_cn="四片叶子，四倍好运。"),
    dict(id=306, type=1, sub_t=1, use_t=0, price=1500, icon="eq_quiver_gold.png",
         effect="arr,90|att,6|frz,2,25", name="Frost Quiver", name_cn="寒霜箭袋",
         info="Every arrow comes out rimed with frost.", info_cn="每支箭都带着寒霜。"),
]

# Store offers. category 0 groceries, 1 equipment (gone while owned), 2 coin packs.
GROCERY_OFFERS = [(101, 1), (101, 5), (102, 1), (103, 1), (103, 3), (104, 1), (105, 1)]
EQUIP_OFFERS = [201, 301, 202, 302, 303, 203, 204, 304, 305, 205, 306, 206]
COIN_PACKS = [
    # coins, price text, product id, icon, name, name_cn
    (500, "$0.99", "meadow.coins.small", "cp_coins_s.png", "Pouch of Coins", "一袋金币"),
    (1500, "$2.99", "meadow.coins.medium", "cp_coins_m.png", "Chest of Coins", "一箱金币"),
    (4000, "$6.99", "meadow.coins.large", "cp_coins_l.png", "Hoard of Coins", "一堆金币"),
]

STAGE_COUNT = 30
