// An angle bracket: a bolted flange and an upright of bricks, a triangular gusset plate between
// them and a brace from the flange's far corner to the upright's top.
SetFactory("Built-in");
// The flange: 4 x 2 x 0.25, 8 x 4 x 1 bricks; its underside is bolted down.
Point(1) = {0, 0, 0};
Point(2) = {4, 0, 0};
Point(3) = {4, 2, 0};
Point(4) = {0, 2, 0};
Line(1) = {1, 2};
Line(2) = {2, 3};
Line(3) = {3, 4};
Line(4) = {4, 1};
Curve Loop(1) = {1, 2, 3, 4};
Plane Surface(1) = {1};
Transfinite Curve {1, 3} = 9;
Transfinite Curve {2, 4} = 5;
Transfinite Surface {1};
Recombine Surface {1};
flange[] = Extrude {0, 0, 0.25} { Surface{1}; Layers{1}; Recombine; };
// The upright: 0.25 x 2 x 2.75 on the flange's edge, 1 x 4 x 6 bricks; its top is loaded.
Point(4011) = {0, 0, 0.25};
Point(4012) = {0, 2, 0.25};
Point(4013) = {0, 2, 3};
Point(4014) = {0, 0, 3};
Line(4011) = {4011, 4012};
Line(4012) = {4012, 4013};
Line(4013) = {4013, 4014};
Line(4014) = {4014, 4011};
Curve Loop(4011) = {4011, 4012, 4013, 4014};
Plane Surface(4011) = {4011};
Transfinite Curve {4011, 4013} = 5;
Transfinite Curve {4012, 4014} = 7;
Transfinite Surface {4011};
Recombine Surface {4011};
upright[] = Extrude {0.25, 0, 0} { Surface{4011}; Layers{1}; Recombine; };
// The gusset: a triangular plate at mid-width, meshed in triangles.
Point(5021) = {0.25, 1, 0.25};
Point(5022) = {2.5, 1, 0.25};
Point(5023) = {0.25, 1, 2.5};
Line(5021) = {5021, 5022};
Line(5022) = {5022, 5023};
Line(5023) = {5023, 5021};
Curve Loop(5021) = {5021, 5022, 5023};
Plane Surface(5021) = {5021};
Transfinite Curve {5021, 5022, 5023} = 6;
// The brace.
Point(6031) = {4, 0, 0.25};
Point(6032) = {0.25, 0, 3};
Line(6031) = {6031, 6032};
Transfinite Curve {6031} = 7;
Physical Volume("flange") = {flange[1]};
Physical Volume("upright") = {upright[1]};
Physical Surface("gusset") = {5021};
Physical Curve("brace") = {6031};
Physical Surface("bolted") = {1};
Physical Surface("loaded") = {upright[4]};
