// A unit cube meshed with tetrahedra, with its base (z = 0) and top (z = 1) faces named.
SetFactory("OpenCASCADE");
Box(1) = {0, 0, 0, 1, 1, 1};
Mesh.MeshSizeMin = 0.5;
Mesh.MeshSizeMax = 0.5;
Physical Volume("solid") = {1};
Physical Surface("base") = {5};
Physical Surface("top") = {6};
