1 + 2;;
let x = 42 and s = "hi = there";;
let f a b = a + b;;
print_string "hello"; print_newline ();;
print_string "out\nmore"; 3;;
List.map;;
type t = A | B of int;;
type r = { name : string; age : int };;
module M = struct let v = 1 type u = int end;;
module type S = sig val z : int end;;
exception E of string;;
let x = ;;
let y = undefined_name;;
let z = max_int + "a";;
let g x = let unused = 1 in x;;
let h = function 0 -> 1;;
raise Not_found;;
let l = List.init 40 (fun i -> i);;
let (+!) a b = a * b;;
`Foo 3;;
let p = (1, 'c', 2.5, [| 1 |]);;
let q : 'a list = [];;
String.make 100 'a';;
fun (x : 'a) -> x;;
let cl = object method m = 1 end;;
class c = object val v = 1 method get = v end;;
Printf.printf "no newline";;
let w = Stdlib.max_intt;;
#show_val List.map;;
let a = (1 + ;;
let b = "unclosed;;
";;
let c = 1 (* comment *) + 2;;
let f2 x = match x with
  | Some y -> y
  | None -> 0;;
module N = struct
  let a = 1
  let b = "x"
  type t = A | B
end;;
let x = 1 in x +. 2.0;;
let () = print_endline "line1"; print_endline "line2";;
let rec long_function_name_here aaaaaaaaaaa bbbbbbbbbbbbbb cccccccccccccc dddddddddddddd = aaaaaaaaaaa + bbbbbbbbbbbbbb + cccccccccccccc + dddddddddddddd;;
#foo;;
#use "nofile.ml";;
let v = List.nth [] 3;;
let [@warning "+a"] ff x = x;;
let u = String.lowercase "A";;
let f = (fun x ->
  x + "a"
  );;
let g = (1 + 2;;
module LongSig = struct
  let alpha_function x = x + 1
  let beta_function x y = x ^ y
  let gamma_value = [1; 2; 3]
  type record_type = { field_one : int; field_two : string; field_three : float }
  exception Failed_here of string
end;;
let h x = let a = 1 in let b = 2 in x;;
#use "bad.ml";;
let rec f x = f x in ();;
let s = "é";;
type 'a tree = Leaf | Node of 'a tree * 'a * 'a tree;;
let t = Node (Leaf, 1, Node (Leaf, 2, Leaf));;
[1;2] @ "x";;
let big = Array.make 3 (String.make 30 'x');;
let r = { contents = 1 };;
